/*
 * Scales the object linearly in time from zero to the x scale it had at Start, equally on all
 * axes: after one second, half of it.
 */
#include "game/match/LifeHeart.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

ENGINE_REGISTER(LifeHeart) {}

void LifeHeart::Start() {
    fullScale_ = transform()->localScale().x;
    startTime_ = engine::Time::time();
    transform()->SetLocalScale(engine::Vector3::zero());
}

void LifeHeart::Update() {
    const float k = std::min((engine::Time::time() - startTime_) / GrowSeconds, 1.0f);
    const float s = k * fullScale_;
    transform()->SetLocalScale({s, s, s});
}

}  // namespace game
