// libFuzzer entry point for netfuzz::RoomServerInput.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    netfuzz::RoomServerInput(data, size);
    return 0;
}
