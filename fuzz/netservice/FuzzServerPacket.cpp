// libFuzzer entry point for netfuzz::ServerPacket.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    netfuzz::ServerPacket(data, size);
    return 0;
}
