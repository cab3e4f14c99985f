// What a player sees of combat, on peers of the real match scene over the room service: the
// killer camera and window after a death and the respawn behind Continue, the damage
// indicators, and the markers over the other players with their health lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/platform/device/Screen.h"
#include "game/cameras/CarOrPlayerSwitcher.h"
#include "game/cameras/FPSCamera.h"
#include "game/cameras/KillerCamera.h"
#include "game/character/CharacterDamage.h"
#include "game/controls/GameInputController.h"
#include "game/controls/MouseCapture.h"
#include "game/character/CharacterEvents.h"
#include "game/character/CharacterMotor.h"
#include "game/character/CharacterSeat.h"
#include "game/character/DamageReciver2.h"
#include "game/match/ArenaScript.h"
#include "game/match/GameController.h"
#include "game/net/MultiplayerController.h"
#include "game/ui/match/HUDManager.h"
#include "game/ui/match/KillEventsWidget.h"
#include "game/ui/match/MyKillerWindow.h"
#include "game/ui/match/DamageIndicator.h"
#include "game/ui/match/DamageFXWidget.h"
#include "game/ui/match/AutoHideAfter.h"
#include "game/ui/match/PlayerUIHUD.h"
#include "game/ui/match/HipPointsWidget.h"
#include "game/ui/match/RectWidth.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/PlayersRowItem.h"
#include "game/ui/match/PlayersListWidget.h"
#include "game/ui/match/HitMarker.h"
#include "game/vehicles/Vehicle.h"
#include "netservice/client/NetworkView.h"

using namespace game;
using engine::Vector3;
using gametest::GamePeer;
using gametest::GameWorlds;
using gametest::peers::CopyOf;
using gametest::peers::Ours;

namespace {

template <class T> T* Find(GameWorlds& w, GamePeer& p) {
    return w.In(p, [] {
        auto all = engine::FindObjectsOfType<T>();
        return all.empty() ? nullptr : all.front();
    });
}
template <class T> T* OnMainCamera(GameWorlds& w, GamePeer& p) {
    return w.In(p, [] {
        engine::GameObject* cam = engine::GameObject::Find("Main Camera");
        return cam ? cam->GetComponent<T>() : nullptr;
    });
}
// The peer's canvases laid out for a 1280x720 screen, as a drawn frame lays them out.
void LayOut(GamePeer& p) {
    engine::WorldScope in(*p.world);
    engine::UiEventSystem& ui = engine::UiEventSystem::Of(*p.world);
    ui.SetScreenSize({float(engine::Screen::width()), float(engine::Screen::height())});
    ui.LayoutAll();
}
// `attacker`'s peer finds hits of `dmg` on `victim`'s copy there, past the receiver's period.
void Hit(GameWorlds& w, GamePeer& attackerPeer, CharacterMotor* victimCopy, CharacterMotor* attacker, float dmg) {
    w.In(attackerPeer, [&] { victimCopy->GetComponent<DamageReciver2>()->Damage(dmg, attacker->ViewId()); });
    w.Run(0.3f);
}

struct CombatPeers : gametest::TwoPeerMatch {
    void Enter(GameMode mode, TeamID teamA = TeamID::None, TeamID teamB = TeamID::None) {
        ASSERT_TRUE(Meet(0.3f, mode, teamA, teamB));
    }
};

TEST_F(CombatPeers, TheKilledSeesHisKillerUntilContinueThenRespawnsWithFullHitPointsEverywhere) {
    Enter(GameMode::PvP);
    int crashesOnA = 0, crashesOnB = 0;
    w.In(a, [&] { CharacterEvents::PlayerCrashed->Subscribe([&](CharacterMotor* c) { crashesOnA += c == bobOnAnn; }); });
    w.In(b, [&] { CharacterEvents::PlayerCrashed->Subscribe([&](CharacterMotor* c) { crashesOnB += c == bob; }); });
    KillerCamera* killerCam = OnMainCamera<KillerCamera>(w, b);
    FPSCamera* fps = OnMainCamera<FPSCamera>(w, b);
    MyKillerWindow* window = Find<MyKillerWindow>(w, b);
    ASSERT_TRUE(killerCam && fps && window);
    ASSERT_TRUE(fps->enabled());
    EXPECT_FALSE(killerCam->enabled());
    ASSERT_TRUE(w.In(b, [] { return MouseCapture::wanted.get(); })) << "a desktop match looks with the captured mouse";
    // Bob looks through the sniper zoom; his death takes its overlay away.
    engine::GameObject* sniperPanel = w.In(b, [] { return GameWindow::instance->sniperAimPanel.get(); });
    ASSERT_TRUE(sniperPanel);
    // (A zooming gun would have put him there through the switcher.)
    w.In(b, [&] {
        fps->EnterSniperMode(true);
        GameWindow::instance->OnEnterSniperMode(true);
    });
    EXPECT_TRUE(sniperPanel->activeSelf());

    Hit(w, a, bobOnAnn, ann, 40);
    w.In(a, [&] { bobOnAnn->GetComponent<DamageReciver2>()->Damage(40, ann->ViewId()); });
    const float died = w.In(b, [] { return engine::Time::time(); });
    ASSERT_TRUE(w.RunUntil([&] { return bob->HP() == 0 && bobOnAnn->HP() == 0; }, 1));
    EXPECT_EQ(crashesOnA, 1);
    EXPECT_EQ(crashesOnB, 1);
    EXPECT_FALSE(sniperPanel->activeSelf());
    // The window at once, with the killer's name; Continue locked.
    ASSERT_TRUE(window->IsShown());
    EXPECT_TRUE(window->killerName->gameObject()->activeSelf());
    EXPECT_EQ(window->killerName->text, ann->playerInfo.name);
    EXPECT_FALSE(window->continueBtn->interactable);
    // Half a second later the camera looks at Ann's copy from the world's -X side.
    ASSERT_TRUE(w.RunUntil([&] { return killerCam->enabled(); }, 1));
    EXPECT_NEAR(w.In(b, [] { return engine::Time::time(); }) - died, CharacterDamage::KillerCameraDelay, 0.1f);
    EXPECT_FALSE(fps->enabled());
    EXPECT_EQ(killerCam->target.get(), annOnBob->transform());
    w.Run(0.1f);
    const Vector3 camAt = killerCam->transform()->position();
    const Vector3 annAt = annOnBob->transform()->position();
    EXPECT_NEAR(camAt.x, annAt.x - 2, 0.01f);
    EXPECT_NEAR(camAt.y, annAt.y + 1.62f, 0.01f);
    EXPECT_NEAR(camAt.z, annAt.z, 0.01f);
    EXPECT_EQ(killerCam->transform()->parent(), nullptr);

    // Locked for four seconds in all.
    const float now = w.In(b, [] { return engine::Time::time(); });
    w.Run(3.9f - (now - died));
    EXPECT_FALSE(window->continueBtn->interactable);
    w.Run(0.2f);
    EXPECT_TRUE(window->continueBtn->interactable);
    EXPECT_FALSE(window->counterText->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(bob->HP(), 0);  // nobody comes back without Continue

    // On a desktop the captured mouse is let go for the button, and taken back after.
    EXPECT_FALSE(w.In(b, [] { return MouseCapture::wanted.get(); }));
    w.In(b, [&] { window->continueBtn->onClick.Invoke(); });
    w.Step();
    EXPECT_TRUE(w.In(b, [] { return MouseCapture::wanted.get(); }));
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(killerCam->enabled());
    EXPECT_TRUE(fps->enabled());
    ASSERT_TRUE(w.RunUntil([&] { return bob->HP() == 70 && bobOnAnn->HP() == 70; }, 1.5f));
    const Vector3 at = bob->transform()->position();
    // The point is drawn at random; when Ann's copy stands on it, the two capsules push Bob up to
    // two radii off it (points lie 8 m or more apart, so this still names one point).
    EXPECT_TRUE(w.In(b, [&] {
        for (auto& p : ArenaScript::instance->RespawnPoints)
            if (Vector3{p->position().x - at.x, 0, p->position().z - at.z}.magnitude() < 0.8f) return true;
        return false;
    }));
    EXPECT_EQ(crashesOnA, 1);
    EXPECT_EQ(crashesOnB, 1);
}

// Ann kills Bob: her kill pop-up; Bob, back, kills her: his revenge. Each hides 1.3 s later.
TEST_F(CombatPeers, KillAndRevengePopUpsFollowTheMatchsCredit) {
    Enter(GameMode::PvP);
    KillEventsWidget* hers = Find<KillEventsWidget>(w, a);
    KillEventsWidget* his = Find<KillEventsWidget>(w, b);
    ASSERT_TRUE(hers && his);
    Hit(w, a, bobOnAnn, ann, 100);
    EXPECT_TRUE(hers->kill->activeSelf());
    EXPECT_FALSE(hers->revenge->activeSelf() || hers->killAssist->activeSelf());
    EXPECT_FALSE(his->kill->activeSelf());
    w.Run(1.1f);  // 1.4 s after the kill
    EXPECT_FALSE(hers->kill->activeSelf());
    w.In(b, [&] { MyKillerWindow::instance->OnContinueClick(); });
    w.Run(1.0f);
    Hit(w, b, annOnBob, bob, 100);
    EXPECT_TRUE(his->revenge->activeSelf());
    EXPECT_FALSE(his->kill->activeSelf());
    EXPECT_FALSE(hers->revenge->activeSelf());
}

// Bob rides a motorbike (its riders can be hit); killed, he is off it on every peer.
TEST_F(CombatPeers, ARiderKilledLeavesHisVehicle) {
    Enter(GameMode::PvP);
    auto place = [&](GamePeer& p) {
        return w.In(p, [] {
            engine::GameObject* o = engine::GameObject::Create("Moto");
            o->SetActive(false);
            o->AddComponent<netservice::NetworkView>()->viewID = 7;
            Vehicle* v = o->AddComponent<Vehicle>();
            v->vehicleType = VehicleType::Moto;
            o->transform()->SetPosition({40, 0.5f, 40});
            o->SetActive(true);
            return v;
        });
    };
    Vehicle* onA = place(a);
    Vehicle* onB = place(b);
    w.In(b, [&] {
        bob->seat()->myCar = onB;
        bob->OnEnterCar(onB);
    });
    ASSERT_TRUE(w.RunUntil([&] { return bob->isInCar() && bobOnAnn->isInCar(); }, 1));
    EXPECT_EQ(onA->myDriver.get(), bobOnAnn);
    Hit(w, a, bobOnAnn, ann, 100);
    EXPECT_FLOAT_EQ(bob->HP(), 0);
    EXPECT_FALSE(bob->isInCar());
    EXPECT_FALSE(bobOnAnn->isInCar());
    EXPECT_EQ(onB->myDriver.get(), nullptr);
    EXPECT_EQ(onA->myDriver.get(), nullptr);
}

TEST_F(CombatPeers, TheMatchsEndClosesTheKillerWindowAndAlsoRespawns) {
    Enter(GameMode::PvP);
    MyKillerWindow* window = Find<MyKillerWindow>(w, b);
    KillerCamera* killerCam = OnMainCamera<KillerCamera>(w, b);
    FPSCamera* fps = OnMainCamera<FPSCamera>(w, b);
    Hit(w, a, bobOnAnn, ann, 100);
    ASSERT_TRUE(w.RunUntil([&] { return killerCam->enabled(); }, 1.5f));
    ASSERT_TRUE(window->IsShown());
    w.In(b, [] { GameController::MatchFinidhed->Raise(); });
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(killerCam->enabled());
    // The first-person view came back and, as at every end, holds still until the match goes on.
    EXPECT_FALSE(fps->enabled());
    ASSERT_TRUE(w.RunUntil([&] { return bob->HP() == 70 && bobOnAnn->HP() == 70; }, 1.5f));
    w.In(b, [] { GameController::ContinueMatch->Raise(); });
    EXPECT_TRUE(fps->enabled());
    // With the window closed a later end changes nothing.
    w.In(b, [] { GameController::MatchFinidhed->Raise(); });
    w.Run(0.3f);
    EXPECT_FLOAT_EQ(bob->HP(), 70);
}

// The controls let go when our character dies and when it enters or leaves pause mode.
TEST_F(CombatPeers, TheControlsStopWithOurCharacter) {
    Enter(GameMode::PvP);
    int stops = 0;
    w.In(b, [&] { GameInputController::JetpackFlightStopRequested->Subscribe([&] { ++stops; }); });
    Hit(w, a, bobOnAnn, ann, 30);
    EXPECT_EQ(stops, 0);  // a hit is no death
    Hit(w, a, bobOnAnn, ann, 50);
    EXPECT_EQ(stops, 1);
    Hit(w, a, bobOnAnn, ann, 10);  // a dead one takes nothing
    EXPECT_EQ(stops, 1);
    w.In(b, [&] { bob->isPaused = true; });
    w.Run(0.1f);
    EXPECT_EQ(stops, 2);
    w.In(b, [&] { bob->isPaused = false; });
    w.Run(0.1f);
    EXPECT_EQ(stops, 3);
    // Another player's death is not ours.
    w.In(b, [&] { annOnBob->GetComponent<DamageReciver2>()->Damage(100, bob->ViewId()); });
    w.Run(0.5f);
    EXPECT_FLOAT_EQ(ann->HP(), 0);
    EXPECT_EQ(stops, 3);
}

TEST_F(CombatPeers, ADeathWithoutAKnownKillerShowsNoNameAndNoKillerCamera) {
    Enter(GameMode::PvP);
    MyKillerWindow* window = Find<MyKillerWindow>(w, b);
    KillerCamera* killerCam = OnMainCamera<KillerCamera>(w, b);
    w.In(b, [&] { bob->GetComponent<DamageReciver2>()->Damage(200, 0); });
    ASSERT_TRUE(w.RunUntil([&] { return window->IsShown(); }, 1));
    EXPECT_FALSE(window->killerName->gameObject()->activeSelf());
    // The countdown reads 4 for two seconds, then 3 and 2.
    std::vector<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        if (window->counterText->gameObject()->activeSelf() && (seen.empty() || seen.back() != window->counterText->text))
            seen.push_back(window->counterText->text);
        w.Run(0.1f);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"4", "3", "2"}));
    EXPECT_FALSE(killerCam->enabled());
    w.Run(0.2f);
    EXPECT_TRUE(window->continueBtn->interactable);
}

TEST_F(CombatPeers, SixHitsInTwoSecondsLeaveFiveIndicatorsAndAVanishedAttackerNone) {
    Enter(GameMode::PvP);
    DamageFXWidget* fx = Find<DamageFXWidget>(w, a);
    ASSERT_TRUE(fx);
    w.In(a, [&] { bobOnAnn->transform()->SetPosition(ann->transform()->position() + Vector3{5, 0, 0}); });
    for (int i = 0; i < 6; ++i) {
        w.In(b, [&] { annOnBob->GetComponent<DamageReciver2>()->Damage(1, bob->ViewId()); });
        w.Run(0.25f);
        EXPECT_EQ(fx->FXList.size(), std::min<std::size_t>(i + 1, 5)) << i;
    }
    EXPECT_FLOAT_EQ(ann->HP(), 64);
    w.In(a, [&] {
        for (auto& f : fx->FXList) EXPECT_TRUE(f && f->activeSelf());
        EXPECT_EQ(fx->FXList.back()->GetComponent<DamageIndicator>()->attackerViewId, bob->ViewId());
        fx->OnDamagedBySomeone(ann, 987654);
    });
    EXPECT_EQ(fx->FXList.size(), 5u);
    // They fade out within two seconds of the last.
    w.Run(2.1f);
    EXPECT_TRUE(fx->FXList.empty());
}

// Where on the screen an indicator stands for an attacker at `bearing` degrees from Ann's view
// (negative: to her left), with Ann turned `facing` degrees: the view's yaw counts once, so
// her facing does not move it.
struct IndicatorCase {
    float facing, bearing;
    bool left, right, above;
};
class IndicatorSides : public CombatPeers, public ::testing::WithParamInterface<IndicatorCase> {};

TEST_P(IndicatorSides, PointFromTheCentreTowardsTheAttackerForTheViewsYaw) {
    const IndicatorCase c = GetParam();
    Enter(GameMode::PvP);
    DamageFXWidget* fx = Find<DamageFXWidget>(w, a);
    engine::Camera* cam = w.In(a, [] { return engine::Camera::main(); });
    ASSERT_TRUE(fx && cam);
    // Ann turns through her look controls.
    w.In(a, [&] {
        GameInputController* in = GameInputController::instance;
        const float turn = c.facing - cam->transform()->eulerAngles().y;
        in->moveOffset.x += turn;
        in->baseMoveOffset.x += turn;
    });
    w.Run(0.2f);
    // Bob 6 m away at that bearing from where Ann's view looks.
    const float yaw = w.In(a, [&] { return cam->transform()->eulerAngles().y; });
    EXPECT_NEAR(std::remainder(yaw - c.facing, 360.0f), 0, 2) << "the view turns with Ann";
    const float rad = (yaw + c.bearing) * engine::Mathf::Deg2Rad;
    const Vector3 at = ann->transform()->position() + Vector3{std::sin(rad), 0, std::cos(rad)} * 6;
    w.In(b, [&] { bob->transform()->SetPosition(at); });
    w.Run(0.5f);
    w.In(b, [&] { annOnBob->GetComponent<DamageReciver2>()->Damage(5, bob->ViewId()); });
    w.Run(0.1f);
    ASSERT_EQ(fx->FXList.size(), 1u);
    LayOut(a);
    auto* ind = fx->FXList[0]->GetComponent<DamageIndicator>();
    auto* rect = fx->FXList[0]->GetComponent<engine::RectTransform>();
    ASSERT_TRUE(ind && rect && rect->laidOut());
    // Against where Bob's copy stands (the map may have nudged him off the point a little).
    const float seen = w.In(a, [&] {
        const Vector3 v = bobOnAnn->transform()->position() - ann->transform()->position();
        return std::atan2(v.x, v.z) * engine::Mathf::Rad2Deg - cam->transform()->eulerAngles().y;
    });
    EXPECT_NEAR(std::remainder(seen - c.bearing, 360.0f), 0, 15);
    EXPECT_NEAR(std::remainder(ind->angle - seen, 360.0f), 0, 1);
    // On the screen: its centre against the screen's centre.
    const engine::Rect r = rect->screenRect();
    const float dx = r.x + r.width / 2 - w.In(a, [] { return engine::Screen::width(); }) / 2.0f;
    const float dy = r.y + r.height / 2 - w.In(a, [] { return engine::Screen::height(); }) / 2.0f;
    EXPECT_EQ(dx < -50, c.left) << dx << ", " << dy;
    EXPECT_EQ(dx > 50, c.right) << dx << ", " << dy;
    EXPECT_EQ(dy > 50, c.above) << dx << ", " << dy;
}

INSTANTIATE_TEST_SUITE_P(Cases, IndicatorSides,
                         ::testing::Values(IndicatorCase{0, -90, true, false, false},
                                           IndicatorCase{90, -90, true, false, false},
                                           IndicatorCase{90, 90, false, true, false},
                                           IndicatorCase{200, -60, true, false, true},
                                           IndicatorCase{45, 0, false, false, true},
                                           IndicatorCase{-30, 180, false, false, false}));

// The kill line on both screens, the killer's own too, names in their team colours as typed;
// five lines at most, each gone 30 s after it came.
TEST_F(CombatPeers, EveryPeersKillFeedShowsEachKillAndKeepsFiveLinesForThirtySeconds) {
    Enter(GameMode::PvP);
    auto feed = [&](GamePeer& p) {
        return w.In(p, [] {
            std::vector<std::string> out;
            for (auto& slot : GameWindow::instance->chatLines)
                if (slot && slot->transform()->parent()->gameObject()->activeSelf())
                    out.push_back(engine::StripRichText(slot->text));
            return out;
        });
    };
    const std::string annKilledBob = ann->playerInfo.name + " killed " + bob->playerInfo.name;
    const std::string bobKilledAnn = bob->playerInfo.name + " killed " + ann->playerInfo.name;
    w.Run(30.5f);  // the join lines have had their time
    EXPECT_TRUE(feed(a).empty());
    Hit(w, a, bobOnAnn, ann, 100);
    EXPECT_EQ(feed(a), std::vector<std::string>{annKilledBob});
    EXPECT_EQ(feed(b), std::vector<std::string>{annKilledBob});
    // In the colour markup of each side, with rich text on.
    const std::string raw = w.In(a, [] { return GameWindow::instance->chatLines[0]->text; });
    EXPECT_TRUE(w.In(a, [] { return GameWindow::instance->chatLines[0]->supportRichText; }));
    EXPECT_NE(raw.find("<b><color=#"), std::string::npos) << raw;
    const float first = w.In(a, [] { return engine::Time::time(); });

    // Turn about: each death ends with Continue, and the next kill is the other way.
    auto respawn = [&](GamePeer& p) {
        MyKillerWindow* window = Find<MyKillerWindow>(w, p);
        ASSERT_TRUE(w.RunUntil([&] { return window->continueBtn->interactable; }, 5));
        w.In(p, [&] { window->continueBtn->onClick.Invoke(); });
        ASSERT_TRUE(w.RunUntil([&] { return ann->HP() == 70 && bob->HP() == 70 && annOnBob->HP() == 70 &&
                                            bobOnAnn->HP() == 70; }, 2));
    };
    for (int kill = 1; kill < 6; ++kill) {
        if (kill % 2) {
            respawn(b);
            Hit(w, b, annOnBob, bob, 100);
        } else {
            respawn(a);
            Hit(w, a, bobOnAnn, ann, 100);
        }
        EXPECT_EQ(feed(a).size(), std::min(kill + 1, 5)) << kill;
        EXPECT_EQ(feed(b), feed(a)) << kill;
    }
    const float sixth = w.In(a, [] { return engine::Time::time(); });
    ASSERT_LT(sixth - first, 29) << "the sixth came within the first's time";
    // The first went with the sixth: Bob's kill of Ann leads now, the newest is Bob's death.
    std::vector<std::string> five = feed(a);
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(five.front(), bobKilledAnn);
    EXPECT_EQ(five.back(), bobKilledAnn);
    // Each stays its 30 s: the oldest left goes first.
    const float second = w.In(a, [] { return GameController::instance->ChatMessages.front().time; });
    w.Run(second - 0.2f);
    EXPECT_EQ(feed(a).size(), 5u);
    w.Run(0.4f);
    EXPECT_EQ(feed(a).size(), 4u);
    w.Run(31);
    EXPECT_TRUE(feed(a).empty());
    EXPECT_TRUE(feed(b).empty());
}

// Ann's hit on Bob marks her crosshair for a moment, not his; a hit that takes nothing (on a
// dead Bob, on a team mate) marks nothing.
TEST_F(CombatPeers, OurHitsThatTakeHitPointsMarkTheCrosshair) {
    Enter(GameMode::TeamFight, TeamID::TeamA, TeamID::TeamB);
    HitMarker* hers = Find<HitMarker>(w, a);
    HitMarker* his = Find<HitMarker>(w, b);
    ASSERT_TRUE(hers && his);
    EXPECT_FALSE(hers->IsShown());
    w.In(a, [&] { bobOnAnn->GetComponent<DamageReciver2>()->Damage(20, ann->ViewId()); });
    w.Step();
    EXPECT_TRUE(hers->IsShown());
    EXPECT_FALSE(his->IsShown());
    EXPECT_EQ(hers->hitsConfirmed, 1);
    w.Run(0.3f);
    EXPECT_FALSE(hers->IsShown());
    Hit(w, a, bobOnAnn, ann, 100);
    ASSERT_FLOAT_EQ(bobOnAnn->HP(), 0);
    EXPECT_EQ(hers->hitsConfirmed, 2);
    Hit(w, a, bobOnAnn, ann, 30);  // dead: nothing taken
    EXPECT_EQ(hers->hitsConfirmed, 2);
    EXPECT_EQ(his->hitsConfirmed, 0);
}

TEST_F(CombatPeers, ATeamMatesHitMarksNothing) {
    Enter(GameMode::TeamFight, TeamID::TeamA, TeamID::TeamA);
    HitMarker* hers = Find<HitMarker>(w, a);
    ASSERT_TRUE(hers);
    w.In(a, [&] { bobOnAnn->GetComponent<DamageReciver2>()->Damage(20, ann->ViewId()); });
    w.Run(0.3f);
    EXPECT_FLOAT_EQ(bobOnAnn->HP(), 70);
    EXPECT_EQ(hers->hitsConfirmed, 0);
}

// Ann's player list, open through a kill and a revenge: its rows follow the scores, and each
// team's rows add up to that team's score.
TEST_F(CombatPeers, ThePlayersListFollowsTheScoresWhileShownAndItsTeamsAddUpToTheTeamScores) {
    Enter(GameMode::TeamFight, TeamID::TeamA, TeamID::TeamB);
    PlayersListWidget* list = w.In(a, [] {
        return GameWindow::instance->transform()->Find("PlayersList")->GetComponent<PlayersListWidget>();
    });
    ASSERT_TRUE(list);
    w.In(a, [&] { list->ShowPlayersList(); });
    auto sum = [&](engine::Transform* container) {
        int total = 0;
        for (engine::Transform* t : container->children())
            if (!t->gameObject()->isDestroyed()) total += std::stoi(t->GetComponent<PlayersRowItem>()->score->text);
        return total;
    };
    auto agree = [&](int mine, int theirs) {
        w.Step();
        EXPECT_EQ(sum(list->myteamListContainer.get()), mine);
        EXPECT_EQ(sum(list->enemyListContainer.get()), theirs);
        const TeamsScores s = w.In(a, [] { return GameController::instance->teamScores; });
        EXPECT_EQ(s.TeamAScore, mine);
        EXPECT_EQ(s.TeamBScore, theirs);
    };
    agree(0, 0);
    Hit(w, a, bobOnAnn, ann, 100);
    agree(GameController::KillScoreReward, 0);
    // Bob, back, takes his revenge: 12 on his side, on Ann's list as in the team score.
    MyKillerWindow* his = Find<MyKillerWindow>(w, b);
    ASSERT_TRUE(w.RunUntil([&] { return his->continueBtn->interactable; }, 5));
    w.In(b, [&] { his->OnContinueClick(); });
    ASSERT_TRUE(w.RunUntil([&] { return annOnBob->HP() == 70 && bobOnAnn->HP() == 70; }, 2));
    Hit(w, b, annOnBob, bob, 100);
    w.Run(0.3f);
    agree(GameController::KillScoreReward, GameController::RevengeScoreReward);
    EXPECT_TRUE(list->gameObject()->activeSelf());
}

TEST(AutoHideAfter, ASecondShowingWithinHalfASecondHidesHalfASecondAfterIt) {
    GameWorlds w;
    GamePeer& p = w.AddBarePeer("Solo");
    engine::GameObject* o = w.In(p, [] {
        engine::GameObject* g = engine::GameObject::Create("Popup");
        g->AddComponent<AutoHideAfter>();
        return g;
    });
    w.Run(0.3f);
    w.In(p, [&] {
        o->SetActive(false);
        o->SetActive(true);
    });
    w.Run(0.4f);  // 0.7 s after the first showing
    EXPECT_TRUE(o->activeSelf());
    w.Run(0.15f);
    EXPECT_FALSE(o->activeSelf());
}

TEST(KillerCamera, LooksFromTheWorldsMinusXSideWhateverWayTheKillerFaces) {
    GameWorlds w;
    GamePeer& p = w.AddBarePeer("Solo");
    KillerCamera* cam = nullptr;
    engine::Transform* killer = w.In(p, [&] {
        engine::GameObject* c = engine::GameObject::Create("Cam");
        c->AddComponent<engine::Camera>();
        cam = c->AddComponent<KillerCamera>();
        cam->SetEnabled(false);
        c->transform()->SetParent(engine::GameObject::Create("Seat")->transform());
        return engine::GameObject::Create("Killer")->transform();
    });
    w.In(p, [&] {
        cam->SetTarget(killer);
        cam->Enable();
    });
    EXPECT_EQ(cam->transform()->parent(), nullptr);
    for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f, 33.0f}) {
        w.In(p, [&] {
            killer->SetPosition({10, 2, -4});
            killer->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
        });
        w.Run(0.05f);
        const Vector3 at = cam->transform()->position();
        EXPECT_NEAR(at.x, 8, 1e-3f) << yaw;
        EXPECT_NEAR(at.y, 3.62f, 1e-3f) << yaw;
        EXPECT_NEAR(at.z, -4, 1e-3f) << yaw;
        const Vector3 look = cam->transform()->forward();
        const Vector3 toChest = (Vector3{10, 3.47f, -4} - at).normalized();
        EXPECT_NEAR(Vector3::Dot(look, toChest), 1, 1e-3f) << yaw;
    }
    w.In(p, [&] { cam->Disable(); });
    EXPECT_FALSE(cam->enabled());
    EXPECT_EQ(cam->target.get(), nullptr);
}

// Ann on team A aims at Bob of team B.
TEST(Markers, AMarkerOverAnEnemyShowsWhileAimedAtWithHisHealthLineFalling) {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    GamePeer& b = w.AddPeer("Bob");
    // Bob is in first; Ann meets him before she has a team.
    w.EnterMatch(b, "R", MapID::Farm, GameMode::TeamFight);
    w.In(b, [] { MultiplayerController::JoinToTeam(TeamID::TeamB); });
    ASSERT_TRUE(w.RunUntil([&] { return Ours(w, b) != nullptr; }));
    w.EnterMatch(a, "R", MapID::Farm, GameMode::TeamFight);
    CharacterMotor* bob = Ours(w, b);
    ASSERT_TRUE(w.RunUntil([&] { return CopyOf(w, a, bob) != nullptr; }));
    CharacterMotor* bobOnAnn = CopyOf(w, a, bob);
    HUDManager* hud = Find<HUDManager>(w, a);
    ASSERT_TRUE(hud);
    w.Run(0.5f);
    EXPECT_EQ(hud->MarkerOf(bob->ViewId()), nullptr);  // no team yet, no marker

    w.In(a, [] { MultiplayerController::JoinToTeam(TeamID::TeamA); });
    ASSERT_TRUE(w.RunUntil([&] { return Ours(w, a) && hud->MarkerOf(bob->ViewId()); }));
    CharacterMotor* ann = Ours(w, a);
    w.Run(0.3f);
    PlayerUIHUD* marker = hud->MarkerOf(bob->ViewId());
    EXPECT_EQ(hud->huds.size(), 1u);
    EXPECT_EQ(marker->playerName->text, bob->playerInfo.name);
    const engine::Color enemy = w.In(a, [] { return GameController::instance->GetTeamColor(TeamID::TeamB); });
    EXPECT_EQ(marker->playerName->color, enemy);

    // Ann looks from her team's side towards Bob's; we aim at him as the aim marks it (her own
    // marking is held, so that only ours counts).
    ann->isPaused = true;
    engine::Camera* cam = w.In(a, [] { return engine::Camera::main(); });
    auto aimedAgo = [&](float ago) {
        w.In(a, [&] { bobOnAnn->lastAtGunPointTime = engine::Time::time() - ago; });
        w.Step(0.0001f);
    };
    aimedAgo(0.10f);
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    aimedAgo(0.13f);
    EXPECT_FALSE(marker->gameObject()->activeSelf());

    // Shown over Bob's head on the screen while aimed at; his health line falls with his hit points.
    std::vector<float> lines;
    for (int i = 0; i < 3; ++i) {
        aimedAgo(0);
        ASSERT_TRUE(marker->gameObject()->activeSelf());
        auto* line = marker->hpLine->GetComponent<engine::RectTransform>();
        lines.push_back(line->anchoredPosition.x);
        w.In(a, [&] { bobOnAnn->GetComponent<DamageReciver2>()->Damage(20, ann->ViewId()); });
        w.Run(0.3f);
    }
    aimedAgo(0);
    lines.push_back(marker->hpLine->GetComponent<engine::RectTransform>()->anchoredPosition.x);
    EXPECT_FLOAT_EQ(bobOnAnn->HP(), 10);
    const float width = WidthOf(marker->hpLine->GetComponent<engine::RectTransform>());
    ASSERT_GT(width, 0);
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_NEAR(lines[i], -(1 - (70 - 20.0f * i) / 70) * width, 0.01f) << i;
    // The marker's own rectangle, as the canvas lays it out: its bottom centre on Bob's head.
    LayOut(a);
    const Vector3 screen = w.In(a, [&] { return cam->WorldToScreenPoint(marker->target->position()); });
    auto* own = marker->GetComponent<engine::RectTransform>();
    ASSERT_EQ(marker->rectTransform.get(), own);
    ASSERT_TRUE(own->laidOut());
    EXPECT_NEAR(own->screenRect().x + own->screenRect().width / 2, screen.x, 2);
    EXPECT_NEAR(own->screenRect().y, screen.y, 2);
    EXPECT_GT(screen.x, 100);
    EXPECT_GT(screen.y, 100);

    EXPECT_GT(w.In(a, [&] { return cam->WorldToViewportPoint(marker->target->position()).z; }), 0);

    // Bob walks round behind Ann's camera: off the screen.
    const Vector3 behind = w.In(a, [&] {
        Vector3 back = cam->transform()->forward() * -6;
        back.y = 0;
        return ann->transform()->position() + back;
    });
    w.In(b, [&] { bob->transform()->SetPosition(behind); });
    w.Run(0.6f);
    aimedAgo(0);
    ASSERT_LT(w.In(a, [&] { return cam->WorldToViewportPoint(marker->target->position()).z; }), 0);
    EXPECT_EQ(marker->rectTransform->anchoredPosition.x, HUDManager::OffScreen.x);
    EXPECT_EQ(marker->rectTransform->anchoredPosition.y, HUDManager::OffScreen.y);

    // Dead: hidden even while aimed at. Gone with its player.
    w.In(a, [&] { bobOnAnn->GetComponent<DamageReciver2>()->Damage(20, ann->ViewId()); });
    ASSERT_TRUE(w.RunUntil([&] { return bobOnAnn->HP() == 0; }, 1));
    aimedAgo(0);
    EXPECT_FALSE(marker->gameObject()->activeSelf());
}

TEST_F(CombatPeers, OurHealthBarFollowsOurHitPoints) {
    Enter(GameMode::PvP);
    HipPointsWidget* bar = Find<HipPointsWidget>(w, b);
    ASSERT_TRUE(bar && bar->line && bar->darkBack);
    const float full = WidthOf(bar->darkBack.get());
    ASSERT_GT(full, 0);
    EXPECT_NEAR(bar->line->sizeDelta.x, full, 0.01f);
    Hit(w, a, bobOnAnn, ann, 21);
    EXPECT_NEAR(bar->line->sizeDelta.x, full * 49 / 70, 0.01f);
    // Ann's own bar did not move.
    HipPointsWidget* hers = Find<HipPointsWidget>(w, a);
    EXPECT_NEAR(hers->line->sizeDelta.x, WidthOf(hers->darkBack.get()), 0.01f);
}

}  // namespace
