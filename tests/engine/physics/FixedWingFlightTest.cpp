// The fixed-wing model on a bare body: lift against the stall, the take-off run, and the
// control surfaces turning the body the right way, harder the faster it flies.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/FixedWingFlight.h"
#include "engine/physics/Physics.h"

namespace engine::test {
namespace {

class FixedWingFlightTest : public PhysicsTest {
protected:
    // A 900 kg body 7 m long with the game plane's default airframe, flying level along +z.
    FixedWingFlight* Plane(Vector3 at, float speed) {
        GameObject* o = Box("Plane", at, {1.3f, 1.3f, 7});
        Rigidbody* rb = Body(o);
        rb->mass = 900;
        auto* f = o->AddComponent<FixedWingFlight>();
        rb->SetVelocity({0, 0, speed});
        return f;
    }
    static int Seconds(float s) { return int(s / 0.02f); }
};

TEST_F(FixedWingFlightTest, LiftGrowsWithTheAngleUpToTheStallThenFallsAway) {
    FixedWingFlight f;
    struct Case {
        float alpha, lo, hi;
    } cases[] = {{0, 0.24f, 0.26f}, {5, 0.72f, 0.74f}, {14, 1.58f - 0.2f, 1.4f}, {15, 1.39f, 1.4f},
                 {22.5f, 0.0f, 0.9f}, {30, 0, 0.01f}, {-10, -0.72f, -0.70f}};
    for (const Case& c : cases) {
        const float cl = f.LiftCoefficient(c.alpha);
        EXPECT_GE(cl, c.lo) << c.alpha;
        EXPECT_LE(cl, c.hi) << c.alpha;
    }
    EXPECT_LT(f.LiftCoefficient(20), f.LiftCoefficient(15)) << "past the stall the lift drops";
}

// At twice the speed the wing lifts four times as much, and the body sinks much less.
TEST_F(FixedWingFlightTest, LiftGoesWithTheSquareOfTheSpeed) {
    float lift[2];
    float fell[2];
    const float speeds[2] = {20, 40};
    for (int i = 0; i < 2; ++i) {
        World w;
        WorldScope s(w);
        FixedWingFlight* f = Plane({0, 100, 0}, speeds[i]);
        f->pitchStability = 0;  // hold the attitude: only the speed differs
        w.Step(0.02f);
        lift[i] = f->lift();
        for (int k = 0; k < Seconds(1); ++k) w.Step(0.02f);
        fell[i] = 100 - f->transform()->position().y;
    }
    EXPECT_NEAR(lift[1] / lift[0], 4, 0.1f);
    EXPECT_NEAR(lift[1], 0.5f * 1.225f * 40 * 40 * 16 * 0.25f, 60.0f) << "q S CL at no angle";
    EXPECT_GT(fell[0], fell[1] + 1) << "the slow one sinks faster";
}

// Full throttle on the ground: a run of a few seconds, and the trim lifts it off by itself.
TEST_F(FixedWingFlightTest, FullThrottleTakesItOffARunway) {
    Floor(0);
    FixedWingFlight* f = Plane({0, 0.66f, 0}, 0);
    f->GetComponent<Collider>()->friction = 0.02f;
    f->throttle = 1;
    float highest = 0;
    for (int k = 0; k < Seconds(14); ++k) {
        Steps(1);
        highest = std::max(highest, f->transform()->position().y);
    }
    EXPECT_GT(f->airspeed(), 40);
    EXPECT_GT(highest, 10) << "airborne";
    // Without thrust it does not fly.
    World w;
    WorldScope s(w);
    Box("Floor", {0, -0.5f, 0}, {400, 1, 400});
    FixedWingFlight* idle = Plane({0, 0.66f, 0}, 0);
    for (int k = 0; k < Seconds(5); ++k) w.Step(0.02f);
    EXPECT_LT(idle->transform()->position().y, 0.8f);
    EXPECT_LT(idle->airspeed(), 0.5f);
}

// Each surface turns the body its way in its own axes; standing still they do nothing.
TEST_F(FixedWingFlightTest, ControlSurfacesTurnTheBodyTheirWayAndNotAtRest) {
    struct Case {
        const char* name;
        float pitch, roll, yaw;
        Vector3 turnsTowards;  // where the named axis goes: nose up, right wing down, nose right
    };
    const Case cases[] = {{"elevator", 1, 0, 0, {0, 1, 0}}, {"ailerons", 0, 1, 0, {0, -1, 0}}, {"rudder", 0, 0, 1, {1, 0, 0}}};
    for (const Case& c : cases) {
        for (float speed : {0.0f, 35.0f}) {
            World w;
            WorldScope s(w);
            FixedWingFlight* f = Plane({0, 200, 0}, speed);
            f->pitchStability = f->yawStability = f->rollLevelling = 0;
            f->GetComponent<Rigidbody>()->useGravity = false;
            f->pitchInput = c.pitch, f->rollInput = c.roll, f->yawInput = c.yaw;
            for (int k = 0; k < 10; ++k) w.Step(0.02f);
            const Transform* t = f->transform();
            const Vector3 axis = c.roll != 0 ? t->right() : t->forward();
            const float moved = Vector3::Dot(axis, c.turnsTowards);
            if (speed == 0) EXPECT_NEAR(moved, 0, 1e-3f) << c.name << " at rest";
            else EXPECT_GT(moved, 0.02f) << c.name;
        }
    }
}

}  // namespace
}  // namespace engine::test
