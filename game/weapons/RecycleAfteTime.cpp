/*
 * Starts a routine that waits and then recycles the object; the delay is copied when the routine
 * starts, so changing `time` later does not move the moment.
 */
#include "game/weapons/RecycleAfteTime.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/platform/pool/ObjectPool.h"

namespace game {

ENGINE_REGISTER(RecycleAfteTime) { t.Field("time", &RecycleAfteTime::time).Range(0, 600); }

namespace {
engine::Routine RecycleLater(engine::GameObject* o, float seconds) {
    co_await engine::Seconds(seconds);
    engine::ObjectPool::Recycle(o);
}
}  // namespace

void RecycleAfteTime::Start() { StartRoutine(RecycleLater(gameObject(), time)); }

}  // namespace game
