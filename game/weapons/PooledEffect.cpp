/*
 * Restarts the particle systems under a reused effect, clearing each first so that no particles of
 * its last use remain.
 */
#include "game/weapons/PooledEffect.h"

#include "engine/platform/pool/ObjectPool.h"
#include "engine/render/ParticleSystem.h"

namespace game {

ENGINE_REGISTER(PooledEffect) {}

void PooledEffect::OnSpawn() {
    for (engine::ParticleSystem* p : GetComponentsInChildren<engine::ParticleSystem>()) {
        p->StopAndClear();
        p->Play();
    }
}

}  // namespace game
