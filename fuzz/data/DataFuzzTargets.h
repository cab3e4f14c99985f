// The body of the scene and template loader's fuzz target, shared by the libFuzzer entry
// point and the corpus replay of `make test`.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace datafuzz {

// Input: first byte bit 0 clear, a scene file; set, a template file; the rest is the file.
// The file is loaded beside the shipped templates (which it may name) by the game's loader.
// Refused: nothing built and a reason given. Accepted: a tree whose objects all have a
// transform, and a template has one root. No crash, no sanitizer report. True: accepted.
bool DataFile(const std::uint8_t* data, std::size_t size);

// The asset folder whose templates a fuzzed file may name (the game's own assets).
void SetShippedAssets(const std::string& folder);

}  // namespace datafuzz
