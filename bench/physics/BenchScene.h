// The benchmark scene, described once and built twice: through our physics layer and
// through Bullet directly (the floor). Deterministic: a fixed generator, no clocks.
#pragma once
#include <vector>

#include "engine/core/Vector3.h"

namespace bench {

struct Parts {
    bool bodies = true;
    bool controllers = true;
    bool rays = true;
};

struct StaticBox {
    engine::Vector3 center, half;
};
struct BodySpec {
    engine::Vector3 spawn;
    bool sphere;
    float size;  // sphere radius or box half side
};
struct Walker {
    engine::Vector3 center;  // of the circle it walks, on the ground
    float radius, phase, speed;
};
struct RaySpec {
    engine::Vector3 origin, direction;
};

struct SceneLayout {
    static constexpr int Bodies = 500;
    static constexpr int Walkers = 20;
    static constexpr int Rays = 2000;
    static constexpr int RedropsPerStep = 3;  // keeps part of the pile moving all the time
    static constexpr float Dt = 0.02f;
    static constexpr float RayLength = 50;

    std::vector<StaticBox> statics;
    std::vector<BodySpec> bodies;
    std::vector<Walker> walkers;
    std::vector<RaySpec> rays;

    static SceneLayout Make();
    // Where walker `w` wants to go during step `step`, per second.
    engine::Vector3 WalkVelocity(int w, int step) const;
};

}  // namespace bench
