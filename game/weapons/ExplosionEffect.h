// An explosion as it shows: a bright ball that swells and fades (the renderer lights with the
// sun only, so the flash is drawn), its particle systems (fireball, smoke, debris) from the
// start and its sound, each time it is placed (from a pool or new).
#pragma once
#include "engine/core/GameObject.h"
#include "game/weapons/PooledObject.h"
#include "game/weapons/PooledEffect.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class ExplosionEffect : public PooledEffect {
    ENGINE_COMPONENT(ExplosionEffect, PooledEffect)

    engine::Ref<engine::MeshRenderer> flash;  // an unlit, transparent ball
    float flashSize = 4;                        // its diameter at the end
    float flashTime = 0.35f;                    // seconds for the flash to die away

    // Placed: from the pool, or made new and started by its maker (not on being created, so
    // a pool's spare copies stay silent).
    void OnSpawn() override;
    void Update() override;
    // Times it was set off (a pooled one is set off again at each spawn).
    int timesShown() const { return shown_; }

private:
    void Replay();
    float startedAt_ = 0;
    float flashAlpha_ = 1;
    int shown_ = 0;
};

}  // namespace game
