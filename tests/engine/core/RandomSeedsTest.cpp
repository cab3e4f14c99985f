// Fixed seeds: two worlds fixed alike hand their random sources the same seeds, one after another.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/RandomSeeds.h"
#include "engine/core/World.h"

namespace {

std::vector<std::uint32_t> Draw(engine::World& w, int n) {
    engine::WorldScope scope(w);
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(engine::RandomSeeds::Next());
    return out;
}

TEST(RandomSeeds, WorldsFixedAlikeSeedAlikeAndApartFromOthers) {
    engine::World a, b, c;
    engine::RandomSeeds::Fix(a, 7);
    engine::RandomSeeds::Fix(b, 7);
    engine::RandomSeeds::Fix(c, 8);
    const auto first = Draw(a, 4);
    EXPECT_EQ(first, Draw(b, 4));
    EXPECT_NE(first, Draw(c, 4));
    // Successive sources get successive seeds, not one seed over and over.
    EXPECT_NE(first[0], first[1]);
    // Fixing again starts the sequence over.
    engine::RandomSeeds::Fix(a, 7);
    EXPECT_EQ(Draw(a, 4), first);
}

}  // namespace
