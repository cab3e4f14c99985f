// The engine sounds of one car sound family.
#pragma once
#include "engine/core/Reflection.h"
#include "game/data/GameEnums.h"

namespace game {

struct SoundsPack {
    ENGINE_STRUCT(SoundsPack)
    engine::AssetRef engineStart;
    engine::AssetRef endineIdle;
    engine::AssetRef acceleration;
    engine::AssetRef stableMaxSpeedSound;
    engine::AssetRef deceleration;
    engine::AssetRef drift;
    engine::AssetRef brake;
    engine::AssetRef explosion;

    // The clip for a sound; an empty reference for one the pack has none of (`Hit`).
    const engine::AssetRef& Clip(SoundID id) const;
};

}  // namespace game
