// Every committed saved-game fuzz input, and every cut of one, goes through the reader without
// tripping what it promises.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "SavedGameFuzz.h"

namespace fs = std::filesystem;

TEST(SavedGameCorpus, EveryInputAndEveryCutKeepsTheReadersPromises) {
    size_t n = 0;
    for (const char* base : {"corpus", "regressions"}) {
        const fs::path dir = fs::path(FUZZ_DIR) / base / "saved_game";
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            gamefuzz::SavedGame(bytes.data(), bytes.size());
            for (size_t cut = 0; cut < bytes.size(); ++cut) gamefuzz::SavedGame(bytes.data(), cut);
            ++n;
        }
    }
    EXPECT_GE(n, 4u);
}
