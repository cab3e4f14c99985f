// The saved-game reader's fuzz body, shared by the libFuzzer entry and the corpus replay test.
#pragma once
#include <cstddef>
#include <cstdint>

namespace gamefuzz {
// Reads the bytes as a stored saved game and checks what the reader promises.
void SavedGame(const uint8_t* data, size_t size);
}  // namespace gamefuzz
