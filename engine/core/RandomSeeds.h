// Where the world's random sources (spawn choice, generated names, spread) get their seeds.
// Normally from the system's random device; a scripted or pictured run fixes them, so two runs
// of one script make the same choices.
#pragma once
#include <cstdint>

namespace engine {

class World;

struct RandomSeeds {
    // From now on, `world`'s new random sources are seeded by a sequence that starts from `seed`.
    static void Fix(World& world, std::uint32_t seed);
    // A seed for a new random source of the current world (a random device's outside any world).
    static std::uint32_t Next();
};

}  // namespace engine
