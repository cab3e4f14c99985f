// libFuzzer entry point for gamefuzz::SavedGame.
#include "SavedGameFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gamefuzz::SavedGame(data, size);
    return 0;
}
