// Marks an instance that an object pool made; the copy of a marked object is not pooled.
#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

class PoolMember final : public Component {
    ENGINE_COMPONENT(PoolMember, Component)

    std::uint64_t poolId = 0;  // not reflected: copies start outside every pool
    bool spawned = false;
};

}  // namespace engine
