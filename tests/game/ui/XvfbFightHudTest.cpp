// Ann's screen under a virtual X server with Mesa's software renderer while Bob (the other team)
// fights her over the room service: the name tag over Bob's copy, the damage indicator on the side he shoots
// from, and the kill feed after she kills him. Each picture is checked first by the combat
// report (what the HUD shows and where), then by its pixels at the places the report gives;
// each check must reject a picture of the other case.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "../support/PeerPictures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/render/Camera.h"
#include "game/cameras/FPSCamera.h"
#include "game/character/CharacterMotor.h"
#include "game/character/DamageReciver2.h"
#include "game/match/GameController.h"
#include "game/ui/match/ScreenReport.h"
#include "support/XvfbRun.h"

using namespace game;
using engine::Vector3;
using gametest::peers::Ours;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Box {
    int x0, y0, x1, y1;  // pixels, top-left origin, x1 and y1 past the end
};
Box BoxOf(const nlohmann::json& rect) {
    const float x = rect[0].get<float>(), y = rect[1].get<float>(), w = rect[2].get<float>(), h = rect[3].get<float>();
    return {std::max(0, int(x)), std::max(0, int(y)), std::min(kWidth, int(x + w)), std::min(kHeight, int(y + h))};
}
template <class Pred> int Count(const engine::Image& im, Box b, Pred pred) {
    int n = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) n += pred(im.At(x, y));
    return n;
}
// Ann's side is drawn blue, the other red; the kill line's " killed " is white.
bool OurBlue(const std::uint8_t* p) { return p[2] > 190 && p[0] < 110 && p[1] > 80 && p[1] < 170; }
bool EnemyRed(const std::uint8_t* p) { return p[0] > 190 && p[1] < 110 && p[2] < 110; }
bool White(const std::uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
bool IndicatorRed(const std::uint8_t* p) { return p[0] > 170 && p[1] < 90 && p[2] < 90; }

// A name tag: the enemy's red letters and health line inside the tag's rectangle, which sits on
// the head point.
bool TagShown(const engine::Image& im, Box tag) { return Count(im, tag, EnemyRed) > 150; }
// An indicator: a red patch on the circle round the centre, on the left (or right) only.
Box LeftOfCentre() { return {kWidth / 2 - 200, kHeight / 2 - 60, kWidth / 2 - 100, kHeight / 2 + 60}; }
Box RightOfCentre() { return {kWidth / 2 + 100, kHeight / 2 - 60, kWidth / 2 + 200, kHeight / 2 + 60}; }
bool IndicatorOnLeft(const engine::Image& im) {
    return Count(im, LeftOfCentre(), IndicatorRed) > 300 && Count(im, RightOfCentre(), IndicatorRed) < 30;
}
bool IndicatorOnRight(const engine::Image& im) {
    return Count(im, RightOfCentre(), IndicatorRed) > 300 && Count(im, LeftOfCentre(), IndicatorRed) < 30;
}
// The kill line: Ann's blue name, the white word and Bob's red name in the line's slot.
bool KillLineShown(const engine::Image& im, Box line) {
    return Count(im, line, OurBlue) > 40 && Count(im, line, White) > 40 && Count(im, line, EnemyRed) > 40;
}

TEST(FightHudPictures, ANameTagOverACopyAnIndicatorOnTheAttackersSideAndTheKillFeed) {
    RUN_UNDER_XVFB();

    gametest::PeerPictures pictures;
    std::string error;
    ASSERT_TRUE(pictures.Open({"fighthud", kWidth, kHeight, true, true}, error)) << error;
    gametest::GameWorlds& w = pictures.w();
    gametest::GamePeer& a = pictures.ann();
    gametest::GamePeer& b = pictures.bob();
    // A team fight: markers are made once our player has a team.
    ASSERT_TRUE(gametest::peers::MeetInMatch(w, a, b, GameMode::TeamFight, TeamID::TeamA, TeamID::TeamB));
    w.Run(0.5f);
    CharacterMotor* ann = Ours(w, a);
    CharacterMotor* bob = Ours(w, b);
    CharacterMotor* bobOnAnn = gametest::peers::CopyOf(w, a, bob);
    CharacterMotor* annOnBob = gametest::peers::CopyOf(w, b, ann);
    ASSERT_TRUE(ann && bob && bobOnAnn && annOnBob);
    engine::GameObject* mainCamera = w.In(a, [] { return engine::GameObject::Find("Main Camera"); });
    engine::Camera* cam = mainCamera->GetComponent<engine::Camera>();

    std::optional<engine::WorldScope> inAnn(std::in_place, *a.world);
    // A frame drawn and captured, then the report of what it showed.
    nlohmann::json report;
    auto shoot = [&](const char* name) {
        engine::Image image = pictures.Shoot(name);
        report = w.In(a, [] { return CombatHudReport(); });
        return image;
    };
    // Bob stands `distance` m from Ann at `bearing` degrees from where her view looks.
    auto placeBob = [&](float bearing, float distance) {
        const float yaw = w.In(a, [&] { return cam->transform()->eulerAngles().y; }) + bearing;
        const Vector3 at = ann->transform()->position() +
                           Vector3{std::sin(yaw * engine::Mathf::Deg2Rad), 0, std::cos(yaw * engine::Mathf::Deg2Rad)} * distance;
        w.In(b, [&] { bob->transform()->SetPosition(at); });
        w.Run(0.6f);
    };
    auto markerOfBob = [&]() -> const nlohmann::json* {
        for (const auto& m : report["markers"])
            if (m.value("viewId", 0) == bob->ViewId()) return &m;
        return nullptr;
    };
    ASSERT_TRUE(mainCamera->GetComponent<FPSCamera>()->enabled());

    // Bob 9 m ahead of Ann: his copy's tag over his head.
    placeBob(0, 9);
    const engine::Image tagged = shoot("tag");
    const nlohmann::json* tag = markerOfBob();
    ASSERT_TRUE(tag) << report.dump(1);
    EXPECT_TRUE(tag->value("shown", false)) << tag->dump();
    EXPECT_EQ((*tag)["name"], bob->playerInfo.name);
    ASSERT_TRUE((*tag)["rect"].is_array() && (*tag)["head"].is_array()) << tag->dump();
    const Box tagBox = BoxOf((*tag)["rect"]);
    const float headX = (*tag)["head"][0].get<float>(), headY = (*tag)["head"][1].get<float>();
    EXPECT_NEAR((tagBox.x0 + tagBox.x1) / 2.0f, headX, 3) << tag->dump();
    EXPECT_NEAR(float(tagBox.y1), headY, 3) << "the tag stands on the head point: " << tag->dump();
    EXPECT_GT(headX, kWidth * 0.3f);
    EXPECT_LT(headX, kWidth * 0.7f);
    EXPECT_LT(headY, kHeight * 0.5f) << "over his head, above the view's middle";
    EXPECT_TRUE(TagShown(tagged, tagBox));
    // Nothing of it where the tags used to stand, in the bottom-left corner.
    EXPECT_FALSE(TagShown(tagged, {0, kHeight - 60, 200, kHeight}));

    // Bob walks round behind Ann: no tag where it stood.
    placeBob(180, 6);
    const engine::Image untagged = shoot("no_tag");
    ASSERT_TRUE(markerOfBob());
    EXPECT_FALSE(markerOfBob()->value("shown", false) && (*markerOfBob())["head"][2].get<float>() > 0);
    EXPECT_FALSE(TagShown(untagged, tagBox));

    // Bob shoots Ann from her left: the indicator on the left; then from her right after it faded.
    auto hitAnn = [&] {
        w.In(b, [&] { annOnBob->GetComponent<DamageReciver2>()->Damage(4, bob->ViewId()); });
        w.Step();
        w.Step();
    };
    placeBob(-90, 6);
    hitAnn();
    const engine::Image left = shoot("indicator_left");
    ASSERT_EQ(report["damageIndicators"].size(), 1u) << report.dump(1);
    const nlohmann::json& fromLeft = report["damageIndicators"][0];
    EXPECT_EQ(fromLeft["attackerViewId"], bob->ViewId());
    EXPECT_NEAR(fromLeft["angle"].get<float>(), -90, 15) << fromLeft.dump();
    ASSERT_TRUE(fromLeft["centre"].is_array());
    EXPECT_LT(fromLeft["centre"][0].get<float>(), kWidth / 2.0f - 100) << fromLeft.dump();
    EXPECT_NEAR(fromLeft["centre"][1].get<float>(), kHeight / 2.0f, 40) << fromLeft.dump();
    EXPECT_TRUE(IndicatorOnLeft(left));
    EXPECT_FALSE(IndicatorOnRight(left));
    EXPECT_FALSE(IndicatorOnLeft(tagged)) << "no indicator before any hit";

    w.Run(2.5f);  // faded out
    placeBob(90, 6);
    hitAnn();
    const engine::Image right = shoot("indicator_right");
    ASSERT_EQ(report["damageIndicators"].size(), 1u) << report.dump(1);
    EXPECT_NEAR(report["damageIndicators"][0]["angle"].get<float>(), 90, 15);
    EXPECT_GT(report["damageIndicators"][0]["centre"][0].get<float>(), kWidth / 2.0f + 100);
    EXPECT_TRUE(IndicatorOnRight(right));
    EXPECT_FALSE(IndicatorOnLeft(right)) << "an attacker on the right is not shown on the left";

    // Ann kills Bob: the kill feed's line on her own screen, once the join lines had their 30 s.
    w.Run(30.5f);
    shoot("before_kill");
    EXPECT_TRUE(report["killFeed"].empty()) << report["killFeed"].dump();
    w.In(a, [&] { bobOnAnn->GetComponent<DamageReciver2>()->Damage(100, ann->ViewId()); });
    w.Run(0.4f);
    ASSERT_FLOAT_EQ(bobOnAnn->HP(), 0);
    const engine::Image feed = shoot("kill_feed");
    ASSERT_EQ(report["killFeed"].size(), 1u) << report.dump(1);
    const nlohmann::json& line = report["killFeed"][0];
    EXPECT_EQ(line["text"], ann->playerInfo.name + " killed " + bob->playerInfo.name);
    EXPECT_TRUE(line.value("shown", false));
    ASSERT_TRUE(line["rect"].is_array());
    const Box lineBox = BoxOf(line["rect"]);
    EXPECT_LT(lineBox.y0, kHeight / 3) << "along the top";
    EXPECT_TRUE(KillLineShown(feed, lineBox));
    EXPECT_FALSE(KillLineShown(right, lineBox)) << "no line before the kill";
    EXPECT_FALSE(KillLineShown(tagged, lineBox));

    inAnn.reset();
}

}  // namespace
