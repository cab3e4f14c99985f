// Critically damped smoothing towards a moving target (the spring that never overshoots):
// after `smoothTime` seconds about 40 % of a step is left, after three times it about 2 %.
#pragma once
#include <algorithm>
#include <cmath>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace game {

struct SmoothDamp {
    static float Step(float current, float target, float& velocity, float smoothTime, float dt) {
        smoothTime = std::max(0.0001f, smoothTime);
        if (dt <= 0) return current;
        const float omega = 2.0f / smoothTime;
        const float x = omega * dt;
        const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        const float change = current - target;
        const float temp = (velocity + omega * change) * dt;
        velocity = (velocity - omega * temp) * decay;
        float out = target + (change + temp) * decay;
        // Never past the target.
        if ((target - current > 0) == (out > target)) {
            out = target;
            velocity = (out - target) / dt;
        }
        return out;
    }
    static engine::Vector2 Step(engine::Vector2 c, engine::Vector2 t, engine::Vector2& v, float smoothTime, float dt) {
        return {Step(c.x, t.x, v.x, smoothTime, dt), Step(c.y, t.y, v.y, smoothTime, dt)};
    }
    static engine::Vector3 Step(engine::Vector3 c, engine::Vector3 t, engine::Vector3& v, float smoothTime, float dt) {
        return {Step(c.x, t.x, v.x, smoothTime, dt), Step(c.y, t.y, v.y, smoothTime, dt),
                Step(c.z, t.z, v.z, smoothTime, dt)};
    }
};

}  // namespace game
