/*
 * Connects components to the engine's object pool: one hands its object back on recycling, one
 * restarts its particles on each spawn, and one returns its object after a delay.
 */
#include "game/weapons/PooledObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/platform/pool/ObjectPool.h"
#include "engine/render/ParticleSystem.h"
#include "game/weapons/IDamageReciver.h"

namespace game {

ENGINE_REGISTER(PooledObject) {}
ENGINE_REGISTER(PooledEffect) {}
ENGINE_REGISTER(RecycleAfteTime) { t.Field("time", &RecycleAfteTime::time).Range(0, 600); }

void PooledObject::OnRecycle() { engine::ObjectPool::Recycle(gameObject()); }

void PooledEffect::OnSpawn() {
    for (engine::ParticleSystem* p : GetComponentsInChildren<engine::ParticleSystem>()) {
        // Particles left over from the last use would otherwise show in the new one.
        p->StopAndClear();
        p->Play();
    }
}

namespace {
// Going back to the pool cancels the object's routines, so an object returned early is not
// recycled again when this wait would have ended.
engine::Routine RecycleLater(engine::GameObject* o, float seconds) {
    co_await engine::Seconds(seconds);
    engine::ObjectPool::Recycle(o);
}
}  // namespace

void RecycleAfteTime::Start() { StartRoutine(RecycleLater(gameObject(), time)); }

IDamageReciver* FindDamageReciver(engine::GameObject* o) { return o ? o->GetComponent<IDamageReciver>() : nullptr; }

}  // namespace game
