// libFuzzer entry point for netfuzz::Value.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    netfuzz::Value(data, size);
    return 0;
}
