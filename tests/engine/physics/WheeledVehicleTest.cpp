// Ray-cast wheels: standing on springs, driving, steering, braking, the hand-brake, switching off.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/WheeledVehicle.h"

namespace engine::test {
namespace {

class WheeledVehicleTest : public PhysicsTest {
protected:
    // A 1200 kg body 4 m long with four wheels of radius 0.35 whose centres are 0.35 below its origin.
    WheeledVehicle* Car(Vector3 at) {
        GameObject* o = Box("Car", at, {1.8f, 0.8f, 4});
        Rigidbody* rb = Body(o);
        rb->mass = 1200;
        auto* v = o->AddComponent<WheeledVehicle>();
        for (float z : {1.3f, -1.3f})
            for (float x : {-0.8f, 0.8f}) {
                GameObject* w = GameObject::Create("Wheel", o->transform());
                w->transform()->SetLocalPosition({x, -0.35f, z});
                (z > 0 ? v->frontWheels : v->backWheels).push_back(w->transform());
            }
        return v;
    }
    static float Seconds(float s) { return s / 0.02f; }  // the fixture steps 0.02 s
};

TEST_F(WheeledVehicleTest, StandsOnItsSpringsAndDrivesForward) {
    Floor(0);
    WheeledVehicle* car = Car({0, 1.2f, 0});
    Steps(int(Seconds(3)));
    // Wheel centres one radius above the floor: the body floats on the springs, never on its box.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(car->wheelGrounded(i)) << i;
        EXPECT_NEAR(car->wheelPosition(i).y, 0.35f, 0.05f) << i;
    }
    const float restY = car->transform()->position().y;
    EXPECT_GT(restY, 0.4f + 0.05f) << "the box does not touch the floor";
    EXPECT_NEAR(car->transform()->position().z, 0, 0.05f) << "no drive, no creep";

    car->accelInput = 1;
    Steps(int(Seconds(3)));
    EXPECT_GT(car->speed(), 12) << "about 7 m/s² for 3 s";
    EXPECT_GT(car->transform()->position().z, 15);
    EXPECT_NEAR(car->transform()->position().x, 0, 0.5f) << "straight ahead";
    EXPECT_NEAR(car->sqrVelMag(), car->speed() * car->speed(), 1.0f);
}

TEST_F(WheeledVehicleTest, SteersRightWithPositiveInputAndBrakesToAStop) {
    Floor(0);
    WheeledVehicle* car = Car({0, 1.2f, 0});
    Steps(int(Seconds(1)));
    car->accelInput = 1;
    car->steerInput = 1;
    Steps(int(Seconds(2)));
    EXPECT_GT(car->transform()->position().x, 1.0f) << "right is +x";
    EXPECT_GT(car->transform()->eulerAngles().y, 20);
    EXPECT_LT(car->transform()->eulerAngles().y, 180);

    car->steerInput = 0;
    car->accelInput = 0;
    car->brakeInput = 1;
    const float from = car->speed();
    int stepsToStop = 0;
    while (car->speed() > 0.5f && stepsToStop < 1000) Steps(1), ++stepsToStop;
    EXPECT_NEAR(stepsToStop * 0.02f, from / 10, 0.4f) << "about 10 m/s² of brake";
    // Held on, the brake pedal backs the stopped car up.
    Steps(int(Seconds(2)));
    EXPECT_LT(car->speed(), -2.0f);
}

TEST_F(WheeledVehicleTest, HandbrakeHoldsOnASlopeAndSwitchingOffDropsTheWheels) {
    // A 10-degree slope: without any brake the car rolls down, with the hand-brake it stays.
    for (float hand : {0.0f, 0.8f}) {
        World w;
        WorldScope s(w);
        GameObject* ramp = Box("Ramp", {0, 0, 0}, {40, 1, 80}, Quaternion::Euler(10, 0, 0));
        (void)ramp;
        WheeledVehicle* car = Car({0, 2.0f, 0});
        car->handbrakeInput = hand;
        const float z0 = car->transform()->position().z;
        for (int i = 0; i < int(Seconds(4)); ++i) w.Step(0.02f);
        const float moved = std::abs(car->transform()->position().z - z0);
        // Bullet's rolling friction holds by its speed, so a braked car creeps a little.
        if (hand == 0) EXPECT_GT(moved, 3.0f);
        else EXPECT_LT(moved, 0.8f);
    }
    Floor(0);
    WheeledVehicle* car = Car({0, 1.2f, 0});
    Steps(int(Seconds(2)));
    car->SetEnabled(false);
    Steps(int(Seconds(2)));
    EXPECT_EQ(car->wheelCount(), 0);
    EXPECT_NEAR(car->transform()->position().y, 0.4f, 0.05f) << "off its springs, on its box";
}

}  // namespace
}  // namespace engine::test
