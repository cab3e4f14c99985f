// The jetpack on two peers: the owner flies on fuel, every peer sees the flames, the empty
// tank's message, pickups and the gauge, and what ends a flight.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterMotor.h"
#include "game/character/JetPack.h"
#include "game/ui/match/GameMessageLogger.h"
#include "game/match/GameController.h"
#include "game/ui/match/JetpackFuelGauge.h"

using namespace game;
using engine::Vector3;
using gametest::GamePeer;

namespace {

// Both flames have to play; a missing one adds nothing to the sum, so it can't pass as burning.
bool Burning(const JetPack* jet) {
    int burning = 0;
    for (const auto& f : jet->jetFlames) burning += f && f->isPlaying();
    return burning == 2;
}
// Not the opposite of Burning: with one flame lit both return false. It asks about emission, so
// particles still fading after a stop don't count. A missing flame passes as quiet, which is why
// SetUp insists on two.
bool Quiet(const JetPack* jet) {
    for (const auto& f : jet->jetFlames)
        if (f && f->isEmitting()) return false;
    return true;
}

// Ann and Bob in one deathmatch, each with the match screen; Ann flies.
struct JetPackPeers : gametest::TwoPeerMatch {
    JetPack* jet = nullptr;
    JetPack* copyJet = nullptr;

    void SetUp() override {
        ASSERT_TRUE(Meet(0.5f));
        jet = ann->myJetPack.get();
        copyJet = annOnBob->myJetPack.get();
        ASSERT_TRUE(jet && copyJet);
        ASSERT_EQ(jet->jetFlames.size(), 2u);
        // Ann has to stand on the ground first, since the climb is measured from her starting
        // height.
        ASSERT_TRUE(ann->IsGrounded());
    }
    // Leaves the flight running 0.4 s old, time for the start to reach Bob; callers add those 0.4
    // s to their own sums of height and fuel.
    void Fly() {
        w.In(a, [&] { jet->StartFlight(); });
        w.Run(0.4f);
        ASSERT_TRUE(ann->isJetFlying && annOnBob->isJetFlying);
        ASSERT_TRUE(Burning(jet) && Burning(copyJet));
    }
    // "(none)" keeps a missing logger apart from an empty string, which the tests read as no
    // message on screen.
    std::string Message() {
        return w.In(a, [] { return GameMessageLogger::instance ? GameMessageLogger::instance->Shown() : "(none)"; });
    }
};

TEST_F(JetPackPeers, TheOwnerRisesAtConstantSpeedWhileEveryPeerSeesTheFlames) {
    EXPECT_FLOAT_EQ(jet->fuelCount, 20);
    EXPECT_TRUE(Quiet(jet) && Quiet(copyJet));
    const float y0 = ann->transform()->position().y;
    Fly();
    w.Run(1.0f);
    EXPECT_FLOAT_EQ(ann->vertVelocity, JetPack::LiftSpeed);
    // 0.4 s in Fly plus 1 s here at 6.5 m/s gives 9.1 m.
    EXPECT_NEAR(ann->transform()->position().y - y0, 6.5f * 1.4f, 0.5f);
    // Fuel runs down by 2 units a second of flight; the copy's tank is not touched.
    EXPECT_NEAR(jet->fuelCount, 20 - 2 * 1.4f, 0.1f);
    EXPECT_FLOAT_EQ(copyJet->fuelCount, 20);

    w.In(a, [&] { jet->StopFlight(); });
    w.Step();
    // Gravity takes over from the lift speed.
    EXPECT_LT(ann->vertVelocity, JetPack::LiftSpeed);
    // One frame of gravity takes off less than 1 m/s, so a stop that zeroed the speed would fail
    // here.
    EXPECT_GT(ann->vertVelocity, JetPack::LiftSpeed - 1);
    EXPECT_TRUE(w.RunUntil([&] { return !ann->isJetFlying && !annOnBob->isJetFlying && Quiet(jet) && Quiet(copyJet); }, 3.0f));
}

TEST_F(JetPackPeers, AnEmptyTankSaysSoForThreeSecondsAndARefusalWithinThemStartsThemAgain) {
    w.In(a, [&] { jet->fuelCount = 0; });
    w.In(a, [&] { jet->StartFlight(); });
    EXPECT_EQ(Message(), "Fuel have ended!");
    EXPECT_FALSE(jet->isRunning);
    w.Run(2.0f);
    EXPECT_FALSE(ann->isJetFlying || annOnBob->isJetFlying);
    EXPECT_TRUE(Quiet(jet) && Quiet(copyJet));
    EXPECT_EQ(Message(), "Fuel have ended!");
    w.In(a, [&] { jet->StartFlight(); });
    w.Run(2.5f);  // 4.5 s after the first refusal, 2.5 s after the second
    EXPECT_EQ(Message(), "Fuel have ended!");
    // Now 3.1 s after the second refusal, just past the three seconds.
    w.Run(0.6f);
    EXPECT_EQ(Message(), "");
}

TEST_F(JetPackPeers, AFlightThatBurnsTheLastFuelEndsOnEveryPeer) {
    w.In(a, [&] { jet->fuelCount = 1; });  // half a second of flight
    Fly();
    // At 2 units a second the tank lasts 0.5 s. Fly uses 0.4 s of it, so its flame checks still
    // hold; this run passes the end and leaves about 0.3 s for the stop to reach Bob.
    w.Run(0.4f);
    EXPECT_FLOAT_EQ(jet->fuelCount, 0);
    EXPECT_FALSE(jet->isRunning);
    EXPECT_EQ(Message(), "Fuel have ended!");
    EXPECT_FALSE(ann->isJetFlying || annOnBob->isJetFlying);
    EXPECT_TRUE(Quiet(copyJet));
}

TEST_F(JetPackPeers, AFuelPickupFillsAFullTankTo30AndTheGaugeShowsFullAsDoesPlayingAgain) {
    engine::Image* fill = w.In(a, [] {
        auto* gauge = engine::FindObjectOfType<JetpackFuelGauge>();
        return gauge ? gauge->fill.get() : nullptr;
    });
    ASSERT_TRUE(fill);
    float shown = -1;
    w.In(a, [&] { JetPack::FuelShown->Subscribe([&](float f) { shown = f; }); });
    w.In(a, [&] { jet->AddFuel(-10); });
    // The gauge measures against 20 units: 10 left of 20 is half.
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.5f);
    w.In(a, [&] { jet->AddFuel(10); });

    // The pickup lies where Ann stands, on her peer and on Bob's.
    for (GamePeer* p : {&a, &b})
        w.In(*p, [&] {
            engine::GameObject* fuel = engine::GameObject::Create("JPFuel");
            fuel->tag = "JPFuel";
            fuel->AddComponent<engine::BoxCollider>()->isTrigger = true;
            // Each peer places its own pickup at its own view of Ann, as the object isn't shared
            // over the network.
            fuel->transform()->SetPosition((p == &a ? ann : annOnBob)->transform()->position() + Vector3{0, 1, 0});
        });
    w.Run(0.2f);
    EXPECT_FLOAT_EQ(jet->fuelCount, 30);
    // The event carries the uncapped ratio, 30 / 20 = 1.5, while the image's fill stays at 1.
    EXPECT_FLOAT_EQ(shown, 1.5f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
    // Bob's copy of Ann took the pickup away there without filling anything.
    EXPECT_FLOAT_EQ(copyJet->fuelCount, 20);
    // Playing again after a match adds 10 more.
    w.In(a, [&] { ann->ResetOnPlayAgain(); });
    EXPECT_FLOAT_EQ(jet->fuelCount, 40);
    EXPECT_FLOAT_EQ(shown, 2.0f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
}

TEST_F(JetPackPeers, DeathPauseAndTheEndOfTheMatchStopTheFlightOnEveryPeer) {
    struct Case {
        const char* what;
        std::function<void(JetPackPeers&)> end, undo;
    };
    // The match end comes last because its undo does nothing. Death is set by writing the hit
    // points directly, so writing them back is enough to revive her for the next case.
    const Case cases[] = {
        {"death", [](JetPackPeers& t) { t.ann->GetComponent<CharacterDamage>()->hitPoints = 0; },
         [](JetPackPeers& t) { t.ann->GetComponent<CharacterDamage>()->hitPoints = static_cast<float>(t.ann->playerInfo.max_hp); }},
        {"pause", [](JetPackPeers& t) { t.ann->EnterPauseMode(); }, [](JetPackPeers& t) { t.ann->OutFromPauseMode(); }},
        {"match end", [](JetPackPeers&) { GameController::MatchFinidhed->Raise(); }, [](JetPackPeers&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fly();
        w.In(a, [&] { c.end(*this); });
        w.Run(0.4f);
        EXPECT_FALSE(jet->isRunning);
        EXPECT_FALSE(ann->isJetFlying);
        EXPECT_FALSE(annOnBob->isJetFlying);
        EXPECT_TRUE(Quiet(jet) && Quiet(copyJet));
        w.In(a, [&] { c.undo(*this); });
        // About 0.4 s of climb puts her some 2.6 m up, and the next case should start from the
        // ground. Three such flights burn roughly 2.4 of the 20 units, so no case ends for lack of
        // fuel.
        w.Run(1.5f);  // back on the ground
    }
}

TEST_F(JetPackPeers, ANewcomerSeesTheFlamesOfAFlightInProgress) {
    Fly();
    // Cid joins after the flight began, so he wasn't there for its start and has to learn of it on
    // arrival. The full tank gives 10 s of flight to cover his joining.
    GamePeer& c = w.AddPeer("Cid");
    w.EnterMatch(c, "R", MapID::Farm, GameMode::PvP);
    CharacterMotor* annOnCid = nullptr;
    ASSERT_TRUE(w.RunUntil([&] {
        annOnCid = w.In(c, [&]() -> CharacterMotor* {
            GameController* gc = GameController::instance;
            if (!gc) return nullptr;
            // Cid's list can hold Bob as well, in either order, so Ann is picked by her view id.
            for (const auto& o : gc->OtherPlayers)
                if (o && o->ViewId() == ann->ViewId()) return o.get();
            return nullptr;
        });
        return annOnCid && annOnCid->isJetFlying;
    }));
    // The flying flag may arrive before the flames are lit, hence the short run before looking at
    // them.
    w.Run(0.3f);
    EXPECT_TRUE(Burning(annOnCid->myJetPack.get()));
    EXPECT_TRUE(Burning(copyJet));
}

}  // namespace
