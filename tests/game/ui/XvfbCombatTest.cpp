// Bob's screen under a virtual X server with Mesa's software renderer, while Ann fights him
// over the room service: the health bar at full and after a hit, and the killer window once
// she has killed him. Each picture is checked first by the state it shows (our character's
// hit points, the widgets shown, the camera in charge), then by its pixels; each picture's
// pixel checks must reject the other pictures.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "../support/PeerPictures.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cameras/FPSCamera.h"
#include "game/cameras/KillerCamera.h"
#include "game/character/CharacterMotor.h"
#include "game/character/DamageReciver2.h"
#include "game/match/GameController.h"
#include "game/ui/match/HipPointsWidget.h"
#include "game/ui/match/MyKillerWindow.h"
#include "support/XvfbRun.h"

using namespace game;
using gametest::peers::Ours;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

bool BarRed(const std::uint8_t* p) { return p[0] > 170 && p[1] < 100 && p[2] < 100; }
bool ButtonBlue(const std::uint8_t* p) { return p[2] > 150 && p[2] > p[0] + 60 && p[1] > 90; }
float Brightness(const engine::Image& im, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; y += 3)
        for (int x = x0; x < x1; x += 3, ++n) {
            const std::uint8_t* p = im.At(x, y);
            sum += (p[0] + p[1] + p[2]) / 3.0;
        }
    return n ? static_cast<float>(sum / n) : 0;
}

// The length in pixels of the red run along the bar's middle row, from its left end.
int RedRun(const engine::Image& im, const engine::RectTransform* bar) {
    const engine::Rect r = bar->screenRect();
    const int y = kHeight - 1 - static_cast<int>(r.y + r.height / 2);
    int run = 0;
    for (int x = static_cast<int>(r.x) + 2; x < im.width && BarRed(im.At(x, y)); ++x) ++run;
    return run;
}
// The bar is filled to `k` of its width, give or take three pixels.
bool BarShows(const engine::Image& im, const engine::RectTransform* bar, float k) {
    return std::abs(RedRun(im, bar) + 2 - k * bar->screenRect().width) <= 3;
}
// The killer window: the screen darkened and the Continue button a block of blue.
bool KillerWindowShown(const engine::Image& im, const engine::RectTransform* button, float playBrightness) {
    const engine::Rect r = button->screenRect();
    int blue = 0, n = 0;
    for (int y = kHeight - static_cast<int>(r.y + r.height) + 6; y < kHeight - static_cast<int>(r.y) - 6; y += 2)
        for (int x = static_cast<int>(r.x) + 6; x < static_cast<int>(r.x + r.width) - 6; x += 2, ++n)
            blue += ButtonBlue(im.At(x, y));
    const bool darkened = Brightness(im, 0, 0, kWidth, kHeight / 3) < playBrightness * 0.6f;
    return darkened && n > 0 && blue > n * 0.7;
}

TEST(CombatPictures, TheHealthBarInPlayAndTheKillerWindowAfterADeath) {
    RUN_UNDER_XVFB();

    gametest::PeerPictures pictures;
    std::string error;
    ASSERT_TRUE(pictures.Open({"combat", kWidth, kHeight, false, true}, error)) << error;
    gametest::GameWorlds& w = pictures.w();
    gametest::GamePeer& a = pictures.ann();
    gametest::GamePeer& b = pictures.bob();
    for (auto* p : {&a, &b}) w.EnterMatch(*p, "R", MapID::Farm, GameMode::PvP);
    ASSERT_TRUE(w.RunUntil([&] {
        return Ours(w, a) && Ours(w, b) && w.In(a, [] { return GameController::instance->OtherPlayers.size() == 1; });
    }));
    w.Run(0.5f);
    CharacterMotor* ann = Ours(w, a);
    CharacterMotor* bob = Ours(w, b);
    CharacterMotor* bobOnAnn = w.In(a, [] { return GameController::instance->OtherPlayers[0].get(); });
    auto* bar = w.In(b, [] { return engine::FindObjectsOfType<HipPointsWidget>().front(); });
    auto* killerWindow = w.In(b, [] { return engine::FindObjectsOfType<MyKillerWindow>().front(); });
    engine::GameObject* mainCamera = w.In(b, [] { return engine::GameObject::Find("Main Camera"); });
    auto* barRect = bar->darkBack.get();
    auto* button = killerWindow->continueBtn->GetComponent<engine::RectTransform>();

    std::optional<engine::WorldScope> inBob(std::in_place, *b.world);
    auto shoot = [&](const char* name) { return pictures.Shoot(name); };
    auto hit = [&](float dmg) {
        w.In(a, [&] { bobOnAnn->GetComponent<DamageReciver2>()->Damage(dmg, ann->ViewId()); });
        w.Run(0.4f);
    };

    // In play at full health: the first-person view is in charge, the bar full.
    EXPECT_FLOAT_EQ(bob->HP(), 70);
    EXPECT_TRUE(mainCamera->GetComponent<FPSCamera>()->enabled());
    EXPECT_FALSE(killerWindow->IsShown());
    EXPECT_NEAR(bar->line->sizeDelta.x, barRect->screenRect().width, 0.5f);
    const engine::Image full = shoot("full");
    const float playBrightness = Brightness(full, 0, 0, kWidth, kHeight / 3);
    EXPECT_TRUE(BarShows(full, barRect, 1)) << RedRun(full, barRect);

    // A hit of 28: the bar at 42/70.
    hit(28);
    EXPECT_FLOAT_EQ(bob->HP(), 42);
    const engine::Image hurt = shoot("hurt");
    EXPECT_TRUE(BarShows(hurt, barRect, 42.0f / 70)) << RedRun(hurt, barRect);
    EXPECT_FALSE(BarShows(full, barRect, 42.0f / 70));
    EXPECT_FALSE(BarShows(hurt, barRect, 1));
    EXPECT_FALSE(KillerWindowShown(hurt, button, playBrightness));

    // Killed by Ann: the window over a darkened screen, the killer camera in charge; four
    // seconds on, Continue can be pressed.
    hit(50);
    w.Run(4.2f);
    EXPECT_FLOAT_EQ(bob->HP(), 0);
    ASSERT_TRUE(killerWindow->IsShown());
    EXPECT_TRUE(mainCamera->GetComponent<KillerCamera>()->enabled());
    EXPECT_FALSE(mainCamera->GetComponent<FPSCamera>()->enabled());
    EXPECT_EQ(killerWindow->killerName->text, ann->playerInfo.name);
    EXPECT_TRUE(killerWindow->continueBtn->interactable);
    const engine::Image killed = shoot("killer_window");
    EXPECT_TRUE(KillerWindowShown(killed, button, playBrightness));
    EXPECT_FALSE(KillerWindowShown(full, button, playBrightness));
    EXPECT_FALSE(BarShows(killed, barRect, 42.0f / 70));

    inBob.reset();
}

}  // namespace
