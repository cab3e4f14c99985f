// Cars drawn under a virtual X server with Mesa's software renderer: the driver's car camera
// chasing at speed, and another peer's copy of a driven car with its tyres turned. Each picture
// is checked first by what exists and which camera drew it, then by its pixels; each pixel check
// has a picture it must reject.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "../support/GameWorlds.h"
#include "../support/PeerPictures.h"
#include "../support/ViewShot.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/cameras/CarCamera.h"
#include "game/cameras/CarOrPlayerSwitcher.h"
#include "game/character/CharacterMotor.h"
#include "game/controls/CarInputController.h"
#include "game/controls/GameInputController.h"
#include "game/ui/match/GameWindow.h"
#include "game/match/GameController.h"
#include "game/vehicles/CarController.h"
#include "support/XvfbRun.h"

using namespace game;
using engine::Vector3;

namespace {

constexpr int CarView = 301;  // SmallTown's first street car, red, at (-2.5, -30) facing +z

// The car's red paint, lit or in shade; the map has no other red this strong.
bool Paint(const std::uint8_t* p) { return p[0] > 90 && p[0] > p[1] * 2 && p[0] > p[2] * 2; }
// A tyre's rubber: nearly black.
bool Rubber(const std::uint8_t* p) { return p[0] < 45 && p[1] < 45 && p[2] < 45; }

using Shot = gametest::ViewShot;

struct Pictures {
    gametest::PeerPictures pics;
    gametest::GameWorlds* worlds = nullptr;
    engine::RenderSystem* render = nullptr;
    gametest::GamePeer* a = nullptr;
    gametest::GamePeer* b = nullptr;

    // Ann and Bob on SmallTown; the pictures are drawn from Bob's world or Ann's.
    bool Open(bool drawnByBob) {
        std::string error;
        gametest::PictureSetup setup;
        setup.title = "vehicle";
        setup.annViews = !drawnByBob;
        if (!pics.Open(setup, error)) return false;
        worlds = &pics.w();
        render = &pics.render();
        a = &pics.ann();
        b = &pics.bob();
        for (auto* p : {a, b}) worlds->EnterMatch(*p, "R", MapID::SmallTown, GameMode::PvP);
        return worlds->RunUntil([&] {
            return gametest::peers::Ours(*worlds, *a) && gametest::peers::Ours(*worlds, *b) &&
                   gametest::peers::CopyOf(*worlds, *b, gametest::peers::Ours(*worlds, *a));
        }, 15);
    }
    CarController* Car(gametest::GamePeer& p) {
        return worlds->In(p, [] { return dynamic_cast<CarController*>(Vehicle::Find(CarView)); });
    }
    // Bob walks to the car and presses the get-in control, then drives off.
    void BobDrives(float seconds) {
        CharacterMotor* bob = gametest::peers::Ours(*worlds, *b);
        worlds->In(*b, [&] { bob->transform()->SetPosition(Car(*b)->transform()->position() + Vector3{-1.9f, -0.5f, 0}); });
        worlds->Run(0.3f);
        worlds->In(*b, [&] { GameInputController::instance->OnVehicleBtn(); });
        worlds->Run(0.5f);
        // The car panel's pedal, as a finger on it.
        worlds->In(*b, [&] { Panel()->OnAccelDown(); });
        worlds->Run(seconds);
    }
    CarInputController* Panel() {
        return worlds->In(*b, [] { return GameWindow::instance->CarControlsPanel->GetComponent<CarInputController>(); });
    }
    Shot Take(gametest::GamePeer& p, engine::Camera* cam, const char* name) {
        Shot s;
        s.camera = cam;
        std::optional<engine::WorldScope> in(std::in_place, *p.world);
        s.image = pics.Shoot(name);
        const engine::FrameData& f = render->lastFrame();
        EXPECT_TRUE(f.viewCount > 0 && f.views[f.viewCount - 1].camera == cam) << name << ": drawn by that camera";
        return s;
    }
};

TEST(VehiclePictures, TheCarCameraChasesTheDriversCarAtSpeed) {
    RUN_UNDER_XVFB();
    Pictures p;
    ASSERT_TRUE(p.Open(true));
    gametest::GamePeer& b = *p.b;
    // On foot first, looking about: a picture whose paint check must fail where the car is not.
    p.BobDrives(2.5f);
    CarController* car = p.Car(b);
    CarOrPlayerSwitcher* sw = p.worlds->In(b, [] { return CarOrPlayerSwitcher::instance.get(); });
    ASSERT_TRUE(car && sw && sw->carCamera);
    // What exists: Bob in the car, the car camera in charge behind it, the car at speed.
    EXPECT_TRUE(gametest::peers::Ours(*p.worlds, b)->isInCar());
    EXPECT_TRUE(sw->IsActiveCamera(sw->carCamera.get()));
    EXPECT_EQ(sw->carCamera->target.get(), car->transform());
    EXPECT_GT(car->speed(), 10);
    EXPECT_GT(sw->carCamera->extraDistance(), 0.8f) << "pulled back with speed";
    engine::Camera* cam = sw->carCamera->GetComponent<engine::Camera>();
    ASSERT_NE(cam, nullptr);
    const Shot chase = p.Take(b, cam, "chase");
    ASSERT_EQ(chase.image.width, 640);
    engine::WorldScope inBob(*b.world);  // the camera's projection is Bob's
    const Vector3 body = car->transform()->position();
    // The car in the middle of the lower half, its paint and its rear tyres.
    const auto [cx, cy] = chase.Pixel(body);
    EXPECT_NEAR(cx, 320, 60);
    EXPECT_GT(cy, 240);
    EXPECT_GT(chase.Around(body, 60, Paint), 400) << "the car's paint";
    EXPECT_GT(chase.Around(body - car->transform()->forward() * 1.35f + Vector3{0, -0.4f, 0}, 50, Rubber), 60)
        << "its tyres";
    // Rejected: 12 m to the car's side there is no car in the picture.
    EXPECT_LT(chase.Around(body + car->transform()->right() * 12, 60, Paint), 40);
}

TEST(VehiclePictures, AnotherPeerSeesTheCopyOfADrivenCarWithItsWheelsTurned) {
    RUN_UNDER_XVFB();
    Pictures p;
    ASSERT_TRUE(p.Open(false));
    gametest::GamePeer& a = *p.a;
    p.BobDrives(1.2f);
    p.worlds->In(*p.b, [&] { p.Panel()->OnRightDown(); });
    p.worlds->Run(0.6f);
    CarController* copy = p.Car(a);
    ASSERT_NE(copy, nullptr);
    // What exists: a copy not simulated here, driven by Bob's copy, its tyres steered by the stream.
    EXPECT_FALSE(p.worlds->In(a, [&] { return copy->isMine(); }));
    EXPECT_FALSE(copy->physicsOn());
    EXPECT_TRUE(copy->cloneAssist()->enabled());
    EXPECT_NE(copy->myDriver.get(), nullptr);
    EXPECT_GT(copy->cloneAssist()->steer, 0.9f);
    // Ann's picture camera, 7 m to the copy's left, level with it.
    engine::Camera* cam = p.worlds->In(a, [&] {
        engine::GameObject* o = engine::GameObject::Create("PictureCamera");
        auto* c = o->AddComponent<engine::Camera>();
        c->depth = 100;
        c->fieldOfView = 45;
        const Vector3 at = copy->transform()->position();
        o->transform()->SetPosition(at - copy->transform()->right() * 7 + Vector3{0, 1.2f, 0});
        o->transform()->LookAt(at);
        return c;
    });
    const Shot side = p.Take(a, cam, "copy");
    ASSERT_EQ(side.image.width, 640);
    engine::WorldScope inAnn(*a.world);
    const Vector3 body = copy->transform()->position();
    EXPECT_GT(side.Around(body, 80, Paint), 600) << "the copy's paint";
    engine::Transform* front = copy->cloneAssist()->FrontWheelBodyes[0].get();
    EXPECT_GT(side.Around(front->position(), 30, Rubber), 60) << "the front tyre";
    EXPECT_NEAR(front->localEulerAngles().y, 32, 3) << "steered on the copy";
    // Rejected: above the roof is no paint.
    EXPECT_LT(side.Around(body + Vector3{0, 4, 0}, 40, Paint), 20);
}

}  // namespace
