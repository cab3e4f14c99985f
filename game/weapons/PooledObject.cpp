#include "game/weapons/PooledObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/platform/pool/ObjectPool.h"
#include "game/weapons/IDamageReciver.h"

namespace game {

ENGINE_REGISTER(PooledObject) {}
ENGINE_REGISTER(RecycleAfteTime) { t.Field("time", &RecycleAfteTime::time).Range(0, 600); }

void PooledObject::OnRecycle() { engine::ObjectPool::Recycle(gameObject()); }

namespace {
engine::Routine RecycleLater(engine::GameObject* o, float seconds) {
    co_await engine::Seconds(seconds);
    engine::ObjectPool::Recycle(o);
}
}  // namespace

void RecycleAfteTime::Start() { StartRoutine(RecycleLater(gameObject(), time)); }

IDamageReciver* FindDamageReciver(engine::GameObject* o) { return o ? o->GetComponent<IDamageReciver>() : nullptr; }

}  // namespace game
