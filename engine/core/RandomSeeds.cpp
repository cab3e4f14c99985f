/*
 * Draws seeds from a per-world generator once Fix has set one, otherwise from the random device.
 * Each draw advances the sequence, so repeatable runs must ask in the same order.
 */
#include "engine/core/RandomSeeds.h"

#include <optional>
#include <random>

#include "engine/core/World.h"
#include "engine/core/WorldLocal.h"

namespace engine {

namespace {
WorldLocal<std::optional<std::mt19937>> fixedSequence;
}

void RandomSeeds::Fix(World& world, std::uint32_t seed) { fixedSequence.in(world).emplace(seed); }

std::uint32_t RandomSeeds::Next() {
    if (World* w = World::Current())
        if (auto& seq = fixedSequence.in(*w)) return static_cast<std::uint32_t>((*seq)());
    return std::random_device{}();
}

}  // namespace engine
