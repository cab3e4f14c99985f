// Horses drawn under a virtual X server with Mesa's software renderer: the rider's horse camera
// following at a gallop, and another peer's copy seen from 2.5 m, its legs in the gait and its
// rider in the saddle. Each picture is checked first by what exists and which camera drew it,
// then by its pixels; each pixel check has a place in the picture it must reject.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "../support/GameWorlds.h"
#include "../support/PeerPictures.h"
#include "../support/ViewShot.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/cameras/CarOrPlayerSwitcher.h"
#include "game/cameras/HorseCamera.h"
#include "game/character/CharacterMotor.h"
#include "game/controls/GameInputController.h"
#include "game/controls/HorseInputController.h"
#include "game/match/GameController.h"
#include "game/ui/match/GameWindow.h"
#include "game/vehicles/HorseController.h"
#include "support/XvfbRun.h"

using namespace game;
using engine::Vector3;

namespace {

constexpr int HorseView = 380;  // the farm's first horse, beside team A's spawns

// The chestnut coat, lit or in shade: redder than the farm's soil (green above 0.58 of red) and
// track, darker than the barn's and the roofs' red paint (red above 200).
bool Coat(const std::uint8_t* p) {
    return p[0] > 50 && p[0] < 170 && p[1] > p[0] * 0.4 && p[1] < p[0] * 0.58 && p[2] < p[0] * 0.36;
}
// The coat 40 m off, through the haze: a dull red-brown with the blue of the air in it, unlike
// the soil and crops (green above 0.8 of red), the grass (greener) and the sky (bluer).
bool Far(const std::uint8_t* p) { return p[0] > 40 && p[0] < 130 && p[1] < p[0] * 0.8 && p[2] > p[0] * 0.55 && p[2] < p[0]; }
// The saddle blanket's red.
bool Blanket(const std::uint8_t* p) { return p[0] > 100 && p[1] < p[0] * 0.35 && p[2] < p[0] * 0.35; }
// Hooves, mane and tail: nearly black.
bool Dark(const std::uint8_t* p) { return p[0] < 60 && p[1] < 50 && p[2] < 45; }

using Shot = gametest::ViewShot;

struct Pictures {
    gametest::PeerPictures pics;
    gametest::GameWorlds* worlds = nullptr;
    engine::RenderSystem* render = nullptr;
    gametest::GamePeer* a = nullptr;
    gametest::GamePeer* b = nullptr;

    // Ann and Bob on the farm; the pictures are drawn from Bob's world or Ann's.
    bool Open(bool drawnByBob) {
        std::string error;
        gametest::PictureSetup setup;
        setup.title = "horse";
        setup.annViews = !drawnByBob;
        if (!pics.Open(setup, error)) return false;
        worlds = &pics.w();
        render = &pics.render();
        a = &pics.ann();
        b = &pics.bob();
        for (auto* p : {a, b}) worlds->EnterMatch(*p, "R", MapID::Farm, GameMode::PvP);
        return worlds->RunUntil([&] {
            return gametest::peers::Ours(*worlds, *a) && gametest::peers::Ours(*worlds, *b) &&
                   gametest::peers::CopyOf(*worlds, *a, gametest::peers::Ours(*worlds, *b));
        }, 15);
    }
    HorseController* Horse(gametest::GamePeer& p) {
        return worlds->In(p, [] { return dynamic_cast<HorseController*>(Vehicle::Find(HorseView)); });
    }
    // Bob walks up to the horse, presses the get-in control and holds the panel's Go.
    void BobRides(float seconds) {
        CharacterMotor* bob = gametest::peers::Ours(*worlds, *b);
        HorseController* h = Horse(*b);
        worlds->In(*b, [&] { bob->transform()->SetPosition(h->transform()->position() - h->transform()->right() * 1.4f); });
        worlds->Run(0.3f);
        worlds->In(*b, [&] { GameInputController::instance->OnVehicleBtn(); });
        worlds->Run(0.5f);
        worlds->In(*b, [&] {
            GameWindow::instance->HorseControlsPanel->GetComponent<HorseInputController>()->OnAccelDown();
        });
        worlds->Run(seconds);
    }
    Shot Take(gametest::GamePeer& p, engine::Camera* cam, const char* name) {
        Shot s;
        s.camera = cam;
        std::optional<engine::WorldScope> in(std::in_place, *p.world);
        s.image = pics.Shoot(name);
        const engine::FrameData& f = render->lastFrame();
        bool drawn = false;  // the farm's minimap draws after the view, into its own corner
        for (std::size_t i = 0; i < f.viewCount; ++i) drawn = drawn || f.views[i].camera == cam;
        EXPECT_TRUE(drawn) << name << ": drawn by that camera";
        return s;
    }
};

TEST(HorsePictures, TheHorseCameraFollowsTheRidersHorseAtAGallop) {
    RUN_UNDER_XVFB();
    Pictures p;
    ASSERT_TRUE(p.Open(true));
    gametest::GamePeer& b = *p.b;
    p.BobRides(2.0f);
    HorseController* horse = p.Horse(b);
    CarOrPlayerSwitcher* sw = p.worlds->In(b, [] { return CarOrPlayerSwitcher::instance.get(); });
    ASSERT_TRUE(horse && sw && sw->horseCamera);
    // What exists: Bob on the horse, the horse camera in charge behind it, the horse galloping.
    CharacterMotor* bob = gametest::peers::Ours(*p.worlds, b);
    EXPECT_TRUE(bob->isInCar());
    EXPECT_EQ(horse->myDriver.get(), bob);
    EXPECT_TRUE(sw->IsActiveCamera(sw->horseCamera.get()));
    EXPECT_EQ(sw->horseCamera->target.get(), horse->transform());
    EXPECT_GT(horse->speed(), 10);
    EXPECT_TRUE(horse->animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    engine::Camera* cam = sw->horseCamera->GetComponent<engine::Camera>();
    ASSERT_NE(cam, nullptr);
    const Shot follow = p.Take(b, cam, "follow");
    ASSERT_EQ(follow.image.width, 640);
    engine::WorldScope inBob(*b.world);
    const Vector3 body = horse->transform()->position() + Vector3{0, 1.2f, 0};
    // The horse in the middle of the picture, below the centre: its coat, the blanket, the tail.
    const auto [cx, cy] = follow.Pixel(body);
    EXPECT_NEAR(cx, 320, 40);
    EXPECT_NEAR(cy, 260, 50);
    EXPECT_GT(follow.Around(body, 40, Coat), 500) << "the horse's coat";
    EXPECT_GT(follow.Around(horse->PlayerPlacePivot->position() + Vector3{0, 0.9f, 0}, 30, Blanket), 20)
        << "the saddle's blanket";
    EXPECT_GT(follow.Around(body - horse->transform()->forward() * 1.0f, 25, Dark), 15) << "the tail";
    // Rejected: 4 m to the horse's right, on the grass, there is none.
    EXPECT_LT(follow.Around(body + horse->transform()->right() * 4, 40, Coat), 60);
}

TEST(HorsePictures, AnotherPeerSeesTheCopyGallopWithItsRiderFromTwoAndAHalfMetres) {
    RUN_UNDER_XVFB();
    Pictures p;
    ASSERT_TRUE(p.Open(false));
    gametest::GamePeer& a = *p.a;
    p.BobRides(1.5f);
    HorseController* copy = p.Horse(a);
    ASSERT_NE(copy, nullptr);
    // What exists: a copy moved by the synchroniser, galloping from its own measured speed, its rider on.
    EXPECT_FALSE(p.worlds->In(a, [&] { return copy->isMine(); }));
    EXPECT_NE(copy->myDriver.get(), nullptr);
    EXPECT_TRUE(copy->galloping());
    EXPECT_TRUE(copy->animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    // Ann's picture camera rides along 2.5 m off the copy's left flank.
    engine::Camera* cam = p.worlds->In(a, [&] {
        engine::GameObject* o = engine::GameObject::Create("PictureCamera");
        auto* c = o->AddComponent<engine::Camera>();
        c->depth = 100;
        c->fieldOfView = 70;
        return c;
    });
    auto aim = [&] {
        p.worlds->In(a, [&] {
            const Vector3 at = copy->transform()->position() + Vector3{0, 1.2f, 0};
            cam->transform()->SetPosition(at - copy->transform()->right() * 2.5f);
            cam->transform()->LookAt(at);
        });
    };
    aim();
    const Shot side = [&] {
        // Aimed each frame, so the camera keeps up with the copy while the frame is drawn.
        for (int i = 0; i < 3; ++i) {
            aim();
            p.worlds->Step();
        }
        aim();
        return p.Take(a, cam, "side");
    }();
    ASSERT_EQ(side.image.width, 640);
    engine::WorldScope inAnn(*a.world);
    const Vector3 body = copy->transform()->position() + Vector3{0, 1.25f, 0};
    EXPECT_GT(side.Around(body, 100, Coat), 6000) << "the flank fills the middle";
    int hooves = 0;
    for (const char* leg : {"LegFL", "LegBL"}) {
        engine::Transform* hoof = copy->transform()->Find(std::string("Model/Body/") + leg + "/Knee/Hoof");
        ASSERT_NE(hoof, nullptr) << leg;
        hooves += side.Around(hoof->position(), 14, Dark);
    }
    EXPECT_GT(hooves, 40) << "the near hooves, where the gait has them";
    engine::GameObject* rider = copy->driverObject();
    ASSERT_NE(rider, nullptr);
    const Vector3 head = rider->transform()->position() + Vector3{0, 1.6f, 0};
    const auto [hx, hy] = side.Pixel(head);
    EXPECT_LT(hy, side.Pixel(body).second - 40) << "the rider's head above the horse's back";
    EXPECT_LT(side.Around(head, 20, Coat), 200) << "no horse up there";
    // Rejected: above the rider's head is only sky.
    EXPECT_LT(side.Around(body + Vector3{0, 2.6f, 0}, 40, Coat), 20);

    // From 40 m off its flank, through the haze, the horse is still a red-brown shape as tall as
    // it is long; two seconds later it has galloped on and the same place is empty.
    p.worlds->In(a, [&] {
        const Vector3 at = copy->transform()->position() + Vector3{0, 1.2f, 0};
        cam->fieldOfView = 40;
        cam->transform()->SetPosition(at - copy->transform()->right() * 40 + Vector3{0, 1, 0});
        cam->transform()->LookAt(at);
    });
    const Vector3 there = copy->transform()->position() + Vector3{0, 1.1f, 0};
    const Shot distant = p.Take(a, cam, "forty_metres");
    EXPECT_GT(distant.Around(there, 24, Far), 150) << "the horse at 40 m";
    const auto [wide, tall] = distant.Extent(there, 24, Far);
    EXPECT_GT(wide, 20) << "nose to tail";
    EXPECT_GT(tall, 20) << "hooves to ears";
    p.worlds->Run(2);
    const Shot gone = p.Take(a, cam, "forty_metres_gone");
    // Rejected: the same place once the horse has gone on.
    EXPECT_LT(gone.Around(there, 24, Far), 20);
}

}  // namespace
