// libFuzzer entry point for netfuzz::ClientPacket.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    netfuzz::ClientPacket(data, size);
    return 0;
}
