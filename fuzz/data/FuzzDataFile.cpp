// libFuzzer entry point for datafuzz::DataFile. The shipped templates come from PA_ASSETS
// (run-fuzzers.sh sets it to the repository's assets folder).
#include <cstdlib>

#include "DataFuzzTargets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* assets = std::getenv("PA_ASSETS")) datafuzz::SetShippedAssets(assets);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    datafuzz::DataFile(data, size);
    return 0;
}
