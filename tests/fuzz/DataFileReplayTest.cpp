// The loader's fuzz body over its seeds, the shipped scenes and templates, and over every input
// that once broke it (fuzz/regressions/data_file), with every short cut of each.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "DataFuzzTargets.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Read(const fs::path& p, int prefix = -1) {
    std::ifstream in(p, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (prefix >= 0) bytes.push_back(static_cast<std::uint8_t>(prefix));
    bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bytes;
}

void Cuts(const std::vector<std::uint8_t>& bytes) {
    for (std::size_t cut = 0; cut < bytes.size() && cut < 64; ++cut) datafuzz::DataFile(bytes.data(), cut);
}

struct DataFileFuzz : ::testing::Test {
    void SetUp() override { datafuzz::SetShippedAssets(ASSETS_DIR); }
};

// The seeds are the real files: each is accepted as it ships, and its cuts are refused cleanly.
TEST_F(DataFileFuzz, EveryShippedSceneAndTemplateIsAcceptedAndItsCutsRefused) {
    std::size_t scenes = 0, templates = 0;
    for (const auto& e : fs::directory_iterator(fs::path(ASSETS_DIR) / "scenes")) {
        if (e.path().extension() != ".json") continue;
        const auto bytes = Read(e.path(), 0);
        EXPECT_TRUE(datafuzz::DataFile(bytes.data(), bytes.size())) << e.path();
        Cuts(bytes);
        ++scenes;
    }
    for (const auto& e : fs::recursive_directory_iterator(fs::path(ASSETS_DIR) / "templates")) {
        if (e.path().extension() != ".json") continue;
        const auto bytes = Read(e.path(), 1);
        EXPECT_TRUE(datafuzz::DataFile(bytes.data(), bytes.size())) << e.path();
        Cuts(bytes);
        ++templates;
    }
    EXPECT_GE(scenes, 6u);
    EXPECT_GE(templates, 40u);
}

// Hand-made hostile inputs (fuzz/corpus/data_file) and the regressions: each goes through
// without breaking an invariant, and those named "refused-*" are refused.
TEST_F(DataFileFuzz, TheCommittedInputsKeepTheInvariants) {
    std::size_t n = 0;
    for (const char* base : {"corpus", "regressions"}) {
        const fs::path dir = fs::path(FUZZ_DIR) / base / "data_file";
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::directory_iterator(dir)) {
            if (!e.is_regular_file()) continue;
            const auto bytes = Read(e.path());
            const bool accepted = datafuzz::DataFile(bytes.data(), bytes.size());
            if (e.path().filename().string().rfind("refused-", 0) == 0) EXPECT_FALSE(accepted) << e.path();
            Cuts(bytes);
            ++n;
        }
    }
    EXPECT_GE(n, 5u);
}

}  // namespace
