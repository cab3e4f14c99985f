// The helicopter camera in flight, drawn under a virtual X server with Mesa's software renderer:
// Bob gets in on the airfield and climbs; the main camera rides on the helicopter's pivot. The
// picture is checked first by what exists and which camera drew it, then by its pixels, and the
// pixel check has a place in the picture where it must find nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "game/cameras/CarOrPlayerSwitcher.h"
#include "game/cameras/HeliCamera.h"
#include "game/character/CharacterMotor.h"
#include "game/controls/GameInputController.h"
#include "game/controls/HeliInputController.h"
#include "game/movesync/RotateObjest.h"
#include "game/ui/match/GameWindow.h"
#include "game/vehicles/HelicopterController.h"
#include "support/XvfbRun.h"

using namespace game;
using engine::Vector3;

namespace {

namespace fs = std::filesystem;
constexpr int HeliView = 350;  // PolygonWar's first helipad: the red-orange rescue helicopter

// Its paint, lit or in shade; the airfield has no other colour like it.
bool Paint(const std::uint8_t* p) { return p[0] > 110 && p[0] > p[1] * 2 && p[0] > p[2] * 2; }
// The rotor blades and the skids: nearly black.
bool Dark(const std::uint8_t* p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; }

int Count(const engine::Image& img, int cx, int cy, int half, bool (*test)(const std::uint8_t*)) {
    int n = 0;
    for (int y = std::max(0, cy - half); y < std::min(img.height, cy + half); ++y)
        for (int x = std::max(0, cx - half); x < std::min(img.width, cx + half); ++x) n += test(img.At(x, y)) ? 1 : 0;
    return n;
}

TEST(AircraftPictures, TheHelicopterCameraRidesBehindTheHelicopterInFlight) {
    RUN_UNDER_XVFB();
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Open({"aircraft", 640, 480, false, false}, error);
    ASSERT_TRUE(window) << error;
    gametest::GameWorlds worlds;
    gametest::GamePeer& a = worlds.AddPeer("Ann");
    gametest::GamePeer& b = worlds.AddPeer("Bob");
    engine::RenderSystem* render = worlds.In(b, [&] { return &b.world->AddSystem<engine::RenderSystem>(window.get()); });
    ASSERT_TRUE(render->ready());
    for (auto* p : {&a, &b}) worlds.EnterMatch(*p, "R", MapID::PolygonWar, GameMode::PvP);
    ASSERT_TRUE(worlds.RunUntil([&] {
        return gametest::peers::Ours(worlds, a) && gametest::peers::Ours(worlds, b);
    }, 15));
    CharacterMotor* bob = gametest::peers::Ours(worlds, b);
    auto* heli = worlds.In(b, [] { return dynamic_cast<HelicopterController*>(Vehicle::Find(HeliView)); });
    ASSERT_NE(heli, nullptr);
    // Bob walks into its zone, presses get-in, holds the panel's up button for 1.6 s (8 m).
    worlds.In(b, [&] { bob->transform()->SetPosition(heli->transform()->position() + Vector3{3.3f, 0, 0}); });
    worlds.Run(0.3f);
    worlds.In(b, [] { GameInputController::instance->OnVehicleBtn(); });
    worlds.Run(0.5f);
    auto* panel = worlds.In(b, [] { return GameWindow::instance->HeliControlsPanel->GetComponent<HeliInputController>(); });
    worlds.In(b, [&] { panel->OnEngineUpBtnDown(); });
    worlds.Run(1.6f);
    worlds.In(b, [&] { panel->OnEngineUpBtnUp(); });
    worlds.Run(0.3f);

    // What exists: Bob in the helicopter, 8 m up, the helicopter camera in charge on its pivot,
    // the rotors turning.
    CarOrPlayerSwitcher* sw = worlds.In(b, [] { return CarOrPlayerSwitcher::instance.get(); });
    ASSERT_TRUE(sw && sw->heliCamera);
    EXPECT_TRUE(bob->isInCar());
    EXPECT_EQ(bob->myCar(), heli);
    EXPECT_TRUE(sw->IsActiveCamera(sw->heliCamera.get()));
    EXPECT_TRUE(sw->heliCamera->enabled());
    EXPECT_EQ(sw->heliCamera->transform()->parent(), heli->camPivot.get());
    EXPECT_GT(heli->transform()->position().y, 7.5f);
    EXPECT_TRUE(heli->rotors.at(0)->enabled());
    engine::Camera* cam = sw->heliCamera->GetComponent<engine::Camera>();
    ASSERT_NE(cam, nullptr);

    engine::Image shot;
    {
        std::optional<engine::WorldScope> in(std::in_place, *b.world);
        render->CaptureNextFrame(&shot);
        worlds.Step();
        render->CaptureNextFrame(nullptr);
        const engine::FrameData& f = render->lastFrame();
        EXPECT_TRUE(f.viewCount > 0 && f.views[f.viewCount - 1].camera == cam) << "drawn by the main camera";
    }
    ASSERT_EQ(shot.width, 640);
    if (const char* keep = std::getenv("GAME_KEEP_SHOTS"); keep && *keep) {
        std::string err;
        engine::PngFile::Write((fs::path(keep) / "aircraft_heli_camera.png").string(), shot, err);
    }
    engine::WorldScope inBob(*b.world);
    auto pixel = [&](Vector3 p) {
        const Vector3 s = cam->WorldToScreenPoint(p);
        return std::pair<int, int>{static_cast<int>(s.x), shot.height - 1 - static_cast<int>(s.y)};
    };
    const Vector3 cabin = heli->transform()->TransformPoint({0, 1.35f, 0.2f});
    const auto [cx, cy] = pixel(cabin);
    EXPECT_NEAR(cx, 320, 40) << "straight ahead of the camera";
    EXPECT_NEAR(cy, 240, 120);
    EXPECT_GT(Count(shot, cx, cy, 50, Paint), 600) << "the cabin's paint";
    const auto [rx, ry] = pixel(heli->rotors.at(0)->transform()->position());
    EXPECT_GT(Count(shot, rx, ry, 60, Dark), 150) << "the rotor head and blades";
    // Rejected: 10 m to its right there is no helicopter in the picture.
    const auto [sx, sy] = pixel(cabin + heli->transform()->right() * 10);
    EXPECT_LT(Count(shot, sx, sy, 50, Paint), 30);
}

}  // namespace
