/*
 * Returns an object to the engine's pool, and finds the damage receiver on an object itself,
 * giving null for null.
 */
#include "game/weapons/PooledObject.h"

#include "engine/core/GameObject.h"
#include "engine/platform/pool/ObjectPool.h"
#include "game/weapons/IDamageReciver.h"

namespace game {

ENGINE_REGISTER(PooledObject) {}
void PooledObject::OnRecycle() { engine::ObjectPool::Recycle(gameObject()); }

IDamageReciver* FindDamageReciver(engine::GameObject* o) { return o ? o->GetComponent<IDamageReciver>() : nullptr; }

}  // namespace game
