// The vehicles' parts of the HUD under a virtual X server on BigParking, Ann (team A) driving
// the tank in a team fight with Bob (team B): on Bob's screen the marker over the tank with
// Ann's name, gone once she gets out; on Ann's screen the tank's health above her own bar, green
// at full strength, orange and shortened at 40 %. Each picture is checked first by the combat
// report (what it shows, where), then by its pixels there; each pixel check has a picture it
// must reject.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/draw/UiImGuiRenderer.h"
#include "game/character/CharacterMotor.h"
#include "game/character/DamageReciver2.h"
#include "game/controls/GameInputController.h"
#include "game/match/GameController.h"
#include "game/net/MultiplayerController.h"
#include "game/ui/match/ScreenReport.h"
#include "game/vehicles/CarController.h"
#include "support/XvfbRun.h"

using namespace game;
using engine::Vector3;
using gametest::peers::Ours;

namespace {

namespace fs = std::filesystem;
constexpr int kWidth = 1280, kHeight = 720;
constexpr int TankView = 303;  // BigParking's first tank, at (-19.2, -14) facing north

struct Box {
    int x0, y0, x1, y1;  // pixels, top-left origin, x1 and y1 past the end
};
Box BoxOf(const nlohmann::json& rect) {
    const float x = rect[0].get<float>(), y = rect[1].get<float>(), w = rect[2].get<float>(), h = rect[3].get<float>();
    return {std::max(0, int(x)), std::max(0, int(y)), std::min(kWidth, int(x + w)), std::min(kHeight, int(y + h))};
}
int Count(const engine::Image& im, Box b, bool (*pred)(const std::uint8_t*)) {
    int n = 0;
    for (int y = std::max(0, b.y0); y < std::min(im.height, b.y1); ++y)
        for (int x = std::max(0, b.x0); x < std::min(im.width, b.x1); ++x) n += pred(im.At(x, y));
    return n;
}
// Ann's team on Bob's screen: the other side's red.
bool EnemyRed(const std::uint8_t* p) { return p[0] > 190 && p[1] < 110 && p[2] < 110; }
bool BarGreen(const std::uint8_t* p) { return p[1] > 180 && p[0] < 80 && p[2] < 80; }
bool BarOrange(const std::uint8_t* p) { return p[0] > 190 && p[1] > 120 && p[1] < 180 && p[2] < 60; }

// The tank's marker: Ann's red name inside the marker's rectangle.
bool MarkerShown(const engine::Image& im, Box m) { return Count(im, m, EnemyRed) > 60; }
// The health bar's visible part (`fraction` of the bar from its left) in `colour`, the rest not.
bool BarShows(const engine::Image& im, Box fill, float fraction, bool (*colour)(const std::uint8_t*)) {
    const int w = fill.x1 - fill.x0;
    const int left = fill.x0 + int(std::round(w * (1 - fraction)));  // the bar's left edge
    const Box lit{left + 3, fill.y0 + 3, fill.x1 - 3, fill.y1 - 3};
    const Box past{fill.x1 + 3, fill.y0 + 3, left + w - 3, fill.y1 - 3};
    const int litArea = (lit.x1 - lit.x0) * (lit.y1 - lit.y0);
    return litArea > 0 && Count(im, lit, colour) > litArea * 8 / 10 && Count(im, past, colour) < 10;
}

struct HudPictures {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<gametest::GameWorlds> worlds;
    engine::RenderSystem* render = nullptr;
    engine::UiImGuiRenderer canvas;
    gametest::GamePeer* a = nullptr;
    gametest::GamePeer* b = nullptr;
    gametest::GamePeer* drawn = nullptr;
    CharacterMotor* ann = nullptr;
    CharacterMotor* bob = nullptr;
    nlohmann::json report;

    bool Open(bool drawnByBob, std::string& error) {
        window = engine::Window::Open({"vehicle hud", kWidth, kHeight, false, false}, error);
        if (!window) return false;
        worlds = std::make_unique<gametest::GameWorlds>();
        a = &worlds->AddPeer("Ann");
        b = &worlds->AddPeer("Bob");
        drawn = drawnByBob ? b : a;
        render = worlds->In(*drawn, [&] { return &drawn->world->AddSystem<engine::RenderSystem>(window.get()); });
        if (!render->ready()) return error = render->error(), false;
        if (!canvas.Init(drawn->world->options().assetRoot, error)) return false;
        engine::World* world = drawn->world.get();
        render->overlay = [this, world](int width, int height) {
            engine::UiEventSystem::Of(*world).SetScreenSize({float(width), float(height)});
            canvas.Render(*world, {float(width), float(height)}, 0);
        };
        for (auto [p, team] : {std::pair{a, TeamID::TeamA}, std::pair{b, TeamID::TeamB}}) {
            worlds->EnterMatch(*p, "R", MapID::BigParking, GameMode::TeamFight);
            worlds->In(*p, [team] { MultiplayerController::JoinToTeam(team); });
        }
        if (!worlds->RunUntil([&] {
                return Ours(*worlds, *a) && Ours(*worlds, *b) && gametest::peers::CopyOf(*worlds, *b, Ours(*worlds, *a));
            }, 15))
            return error = "the two never met", false;
        ann = Ours(*worlds, *a);
        bob = Ours(*worlds, *b);
        worlds->Run(0.5f);
        return true;
    }
    CarController* Tank(gametest::GamePeer& p) {
        return worlds->In(p, [] { return dynamic_cast<CarController*>(Vehicle::Find(TankView)); });
    }
    // Ann at the tank's side presses the get-in control (E); the same again gets her out.
    void AnnPressesE() {
        worlds->In(*a, [&] { GameInputController::instance->OnVehicleBtn(); });
        worlds->Run(0.6f);
    }
    void AnnBoards() {
        worlds->In(*a, [&] { ann->transform()->SetPosition(Tank(*a)->transform()->position() + Vector3{-2.6f, -0.6f, 0}); });
        worlds->Run(0.3f);
        AnnPressesE();
    }
    engine::Image Shoot(const char* name) {
        engine::Image image;
        std::optional<engine::WorldScope> in(std::in_place, *drawn->world);
        render->CaptureNextFrame(&image);
        worlds->Step();
        render->CaptureNextFrame(nullptr);
        EXPECT_EQ(image.width, kWidth) << name;
        if (const char* keep = std::getenv("GAME_KEEP_SHOTS"); keep && *keep && image.width > 0) {
            std::string err;
            engine::PngFile::Write((fs::path(keep) / (std::string("vehiclehud_") + name + ".png")).string(), image, err);
        }
        report = worlds->In(*drawn, [] { return CombatHudReport(); });
        return image;
    }
    const nlohmann::json* TankMarker() const {
        for (const auto& m : report["markers"])
            if (m.value("viewId", 0) == TankView) return &m;
        return nullptr;
    }
};

TEST(VehicleHudPictures, BobSeesAnnsNameOverTheTankSheDrivesAndNotOnceSheIsOut) {
    RUN_UNDER_XVFB_ON((testsupport::XvfbScreen{kWidth, kHeight}));
    HudPictures p;
    std::string error;
    ASSERT_TRUE(p.Open(true, error)) << error;
    p.AnnBoards();
    ASSERT_TRUE(p.ann->isInCar());
    // Bob 15 m north of the tank and 4 m east, facing it past the lamp posts.
    const Vector3 tank = p.Tank(*p.b)->transform()->position();
    p.worlds->In(*p.b, [&] {
        p.bob->transform()->SetPosition({tank.x + 4, 0.1f, tank.z + 15});
        p.bob->transform()->SetRotation(engine::Quaternion::Euler(0, std::atan2(-4.0f, -15.0f) * 180 / 3.14159265f, 0));
    });
    p.worlds->Run(0.6f);
    const engine::Image marked = p.Shoot("marker");
    const nlohmann::json* m = p.TankMarker();
    ASSERT_TRUE(m) << p.report["markers"].dump(1);
    EXPECT_TRUE((*m)["vehicle"].get<bool>());
    EXPECT_TRUE((*m)["shown"].get<bool>());
    EXPECT_EQ((*m)["name"], p.ann->playerInfo.name);
    ASSERT_TRUE((*m)["rect"].is_array() && (*m)["head"].is_array()) << m->dump();
    const Box box = BoxOf((*m)["rect"]);
    EXPECT_GT((*m)["head"][2].get<float>(), 0) << "in front of Bob's camera";
    EXPECT_NEAR((box.x0 + box.x1) / 2.0f, (*m)["head"][0].get<float>(), 3) << m->dump();
    EXPECT_GT(box.x0, kWidth / 4);
    EXPECT_LT(box.x1, kWidth * 3 / 4) << "over the tank ahead";
    EXPECT_TRUE(MarkerShown(marked, box));
    // Rejected: the same box 300 px to the side shows no name.
    EXPECT_FALSE(MarkerShown(marked, {box.x0 + 300, box.y0, box.x1 + 300, box.y1}));

    // Ann gets out and walks off out of Bob's aim: the marker is gone from the report and the picture.
    p.AnnPressesE();
    ASSERT_FALSE(p.ann->isInCar());
    p.worlds->In(*p.a, [&] { p.ann->transform()->SetPosition(tank + Vector3{-12, -0.6f, 0}); });
    p.worlds->Run(0.6f);
    const engine::Image unmarked = p.Shoot("no_marker");
    EXPECT_EQ(p.TankMarker(), nullptr);
    EXPECT_FALSE(MarkerShown(unmarked, box));
}

TEST(VehicleHudPictures, AnnSeesHerTanksHealthGreenAtFullAndOrangeAtFortyPercent) {
    RUN_UNDER_XVFB_ON((testsupport::XvfbScreen{kWidth, kHeight}));
    HudPictures p;
    std::string error;
    ASSERT_TRUE(p.Open(false, error)) << error;
    engine::Image onFoot = p.Shoot("on_foot");
    EXPECT_FALSE(p.report["vehicleHealth"]["shown"].get<bool>());
    p.AnnBoards();
    ASSERT_TRUE(p.ann->isInCar());
    const engine::Image full = p.Shoot("health_full");
    const nlohmann::json info = p.report["vehicleHealth"];
    ASSERT_TRUE(info["shown"].get<bool>()) << info.dump();
    EXPECT_EQ(info["vehicle"], TankView);
    EXPECT_EQ(info["name"], "Tank") << "the kind's name";
    EXPECT_FLOAT_EQ(info["fraction"].get<float>(), 1);
    ASSERT_TRUE(info["fill"].is_array()) << info.dump();
    const Box fullFill = BoxOf(info["fill"]);
    EXPECT_TRUE(BarShows(full, fullFill, 1, BarGreen));
    EXPECT_FALSE(BarShows(full, fullFill, 1, BarOrange));
    EXPECT_FALSE(BarShows(onFoot, fullFill, 1, BarGreen)) << "no bar on foot";

    // Bob's hits take 60 % off.
    const float hit = p.Tank(*p.a)->maxHP * 0.6f;
    p.worlds->In(*p.b, [&] { p.Tank(*p.b)->GetComponent<DamageReciver2>()->Damage(hit, p.bob->ViewId()); });
    p.worlds->Run(0.5f);
    const engine::Image hurt = p.Shoot("health_40");
    const nlohmann::json after = p.report["vehicleHealth"];
    EXPECT_NEAR(after["fraction"].get<float>(), 0.4f, 0.01f) << after.dump();
    const Box fill = BoxOf(after["fill"]);
    EXPECT_NEAR(fill.x0, fullFill.x0 - 0.6f * (fullFill.x1 - fullFill.x0), 2) << "slid left by 60 %";
    EXPECT_TRUE(BarShows(hurt, fill, 0.4f, BarOrange));
    EXPECT_FALSE(BarShows(hurt, fill, 0.4f, BarGreen));
    EXPECT_FALSE(BarShows(full, fill, 0.4f, BarOrange)) << "the full bar is no 40 % orange one";
}

}  // namespace
