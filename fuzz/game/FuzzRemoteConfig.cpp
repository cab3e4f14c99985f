// libFuzzer entry point for gamefuzz::RemoteConfigDocument.
#include "fuzz/game/RemoteConfigTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gamefuzz::RemoteConfigDocument(data, size);
    return 0;
}
