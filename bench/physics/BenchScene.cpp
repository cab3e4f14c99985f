/*
 * Draws the whole scene from one fixed pseudo-random sequence, so every call to Make gives the
 * same layout. The order of the draws is part of the scene: adding or moving one changes all that
 * follow. WalkVelocity depends only on walker and step, so both scenes get the same path without
 * sharing state.
 */
#include "BenchScene.h"

#include <cmath>
#include <cstdint>

namespace bench {

namespace {
struct Random {
    std::uint32_t s = 12345;
    float Next() {  // [0, 1)
        s = s * 1664525u + 1013904223u;
        // The top 24 bits over 2^24: a float holds them exactly, so the result never rounds up to
        // 1.
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};
}  // namespace

SceneLayout SceneLayout::Make() {
    SceneLayout s;
    Random r;
    s.statics.push_back({{0, -0.5f, 0}, {100, 0.5f, 100}});
    for (int i = 0; i < 40; ++i)  // pillars and low walls among the bodies
        s.statics.push_back({{r.Range(-30, 30), 1, r.Range(-30, 30)}, {r.Range(0.3f, 2), 1, r.Range(0.3f, 2)}});
    for (int i = 0; i < Bodies; ++i) {
        const bool sphere = i % 2 == 1;
        s.bodies.push_back({{r.Range(-25, 25), r.Range(2, 14), r.Range(-25, 25)}, sphere, r.Range(0.25f, 0.5f)});
    }
    for (int i = 0; i < Walkers; ++i)
        s.walkers.push_back({{r.Range(-20, 20), 0, r.Range(-20, 20)}, r.Range(3, 8), r.Range(0, 6.28f), r.Range(2, 5)});
    for (int i = 0; i < Rays; ++i) {
        if (i % 2 == 0) {  // down from above, like blob shadows and ground checks
            s.rays.push_back({{r.Range(-30, 30), 20, r.Range(-30, 30)}, {0, -1, 0}});
        } else {  // level shots across the field
            const float a = r.Range(0, 6.28f);
            s.rays.push_back({{r.Range(-30, 30), r.Range(0.3f, 2.5f), r.Range(-30, 30)}, {std::cos(a), 0, std::sin(a)}});
        }
    }
    return s;
}

engine::Vector3 SceneLayout::WalkVelocity(int w, int step) const {
    const Walker& k = walkers[static_cast<std::size_t>(w)];
    // Angle is arc length over radius: at speed 4 on radius 4, 0.02 radians a step. The velocity
    // is the circle's tangent there.
    const float angle = k.phase + static_cast<float>(step) * Dt * k.speed / k.radius;
    return engine::Vector3(-std::sin(angle), 0, std::cos(angle)) * k.speed;
}

}  // namespace bench
