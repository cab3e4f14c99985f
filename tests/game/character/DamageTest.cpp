// Damage, death and respawn of a character over the room service: the receiver's batching,
// what a hit is sent as, who cannot be hurt, who is named as the attacker, the death on
// every peer and the half second of protection after a respawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "game/ui/match/MyKillerWindow.h"
#include "engine/ui/RichText.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterEvents.h"
#include "game/character/CharacterMotor.h"
#include "game/character/CharacterSeat.h"
#include "game/character/CharacterSync.h"
#include "game/character/DamageReciver2.h"
#include "game/character/BodyPartDmgReceiver.h"
#include "game/match/ArenaScript.h"
#include "game/match/GameController.h"
#include "game/net/MultiplayerController.h"
#include "game/vehicles/Vehicle.h"
#include "netservice/client/NetworkView.h"

using namespace game;
using engine::Vector3;
using gametest::GamePeer;
using gametest::GameWorlds;
using netservice::RpcTarget;
using gametest::peers::Ours;
using gametest::peers::CopyOf;

namespace {

// Something with hit points that writes down what reached it and when.
class DeliveryLog : public engine::Behaviour, public IDestroyable {
    // Sits on the parent object, where the receivers on the child objects find it as their target.
    ENGINE_COMPONENT(DeliveryLog, engine::Behaviour)
    struct Delivery {
        float time, val;
        int fromWhom;
    };
    std::vector<Delivery> damage;
    std::vector<float> heals;
    // The time is the clock of the world that is current during the call, so it may be compared
    // with a t0 read inside the same peer.
    void ApplyDamage(float val, int fromWhom) override { damage.push_back({engine::Time::time(), val, fromWhom}); }
    void ApplyHeal(float val) override { heals.push_back(val); }
};
ENGINE_REGISTER(DeliveryLog) {}

// Hits of 10 come at 0, 0.025 and 0.05 s from 5, 6 and 7. The first is delivered at once and opens
// a period of 1/7 s, about 0.143 s; the other two are added up and arrive at its end as one
// delivery of 20 that names 7.
TEST(DamageReciver2, ABurstReachesTheTargetAtMostSevenTimesASecondNamingTheLastAttacker) {
    GameWorlds w;
    GamePeer& p = w.AddBarePeer("Solo");
    DeliveryLog* log = nullptr;
    BodyPartDmgReceiver* head = nullptr;
    DamageReciver2* body = w.In(p, [&] {
        engine::GameObject* thing = engine::GameObject::Create("Thing");
        log = thing->AddComponent<DeliveryLog>();
        engine::GameObject* collider = engine::GameObject::Create("Body", thing->transform());
        head = engine::GameObject::Create("Head", thing->transform())->AddComponent<BodyPartDmgReceiver>();
        head->damageMultiplier = 2;
        return collider->AddComponent<DamageReciver2>();
    });
    w.Run(0.5f);
    EXPECT_FLOAT_EQ(body->dmgPeriod, 1.0f / 7);

    // Read inside the peer, because the log stamps its deliveries with that peer's clock.
    const float t0 = w.In(p, [] { return engine::Time::time(); });
    w.In(p, [&] { body->Damage(10, 5); });
    w.Run(0.025f);
    w.In(p, [&] { body->Damage(10, 6); });
    w.Run(0.025f);
    w.In(p, [&] { body->Damage(10, 7); });
    ASSERT_EQ(log->damage.size(), 1u);  // the first at once
    EXPECT_FLOAT_EQ(log->damage[0].val, 10);
    EXPECT_EQ(log->damage[0].fromWhom, 5);
    // Brings the time to about 0.11 s, short of the 0.143 s period, so the sum of 20 must still be
    // waiting.
    w.Run(0.06f);
    EXPECT_EQ(log->damage.size(), 1u);  // still within the period
    EXPECT_TRUE(body->deliveryPending());
    // Now at about 0.17 s, past the end of the period.
    w.Run(0.06f);
    ASSERT_EQ(log->damage.size(), 2u);
    EXPECT_FLOAT_EQ(log->damage[1].val, 20);
    EXPECT_EQ(log->damage[1].fromWhom, 7);
    EXPECT_NEAR(log->damage[1].time - t0, 1.0f / 7, 1.0f / 50);
    EXPECT_FALSE(body->deliveryPending());
    // Several periods pass without a hit; a sum that was not cleared on delivery would show up as
    // a third entry.
    w.Run(1);
    EXPECT_EQ(log->damage.size(), 2u);  // nothing left over

    // A head shot counts double; a heal goes through at once.
    w.In(p, [&] {
        head->Damage(15, 9);
        head->Heal(4);
        head->Heal(4);
    });
    // No time has run since the hit, so the head's receiver delivered inside the call: 15 times 2
    // is 30. The two heals stay separate entries of 4 and are not added up to 8.
    ASSERT_EQ(log->damage.size(), 3u);
    EXPECT_FLOAT_EQ(log->damage[2].val, 30);
    EXPECT_EQ(log->heals, (std::vector<float>{4, 4}));

    // With its target gone a hit is dropped.
    w.In(p, [&] { engine::Destroy(log->gameObject()); });
    // Lets the destruction take effect. The old receiver was a child of the destroyed object and
    // goes with it, so body is pointed at a new one that has no target above it.
    w.Run(0.2f);
    w.In(p, [&] {
        body = engine::GameObject::Create("Loose")->AddComponent<DamageReciver2>();
    });
    w.Run(0.1f);
    w.In(p, [&] { body->Damage(10, 1); });
    // The 10 must not be stored either, or it would wait for a target that never comes.
    EXPECT_FLOAT_EQ(body->acumulatedDmg, 0);
}

// Ann, Bob and Carl in one room; each peer sees the other two.
struct ThreePeers : gametest::PeersMatch {
    GamePeer& a = *peers[0];
    GamePeer& b = *peers[1];
    GamePeer& c = *peers[2];
    CharacterMotor* ann = nullptr;
    CharacterMotor* bob = nullptr;
    // Ann's character as each peer has it.
    std::vector<CharacterMotor*> anns;
    // What reached Ann's character on her own peer, byte by byte.
    std::vector<int> damageBytes;

    void Enter(GameMode mode, std::vector<TeamID> teams = {}) {
        ASSERT_TRUE(Meet(0.3f, mode, teams));
        ann = Own(0);
        bob = Own(1);
        anns = {ann, Copy(1, 0), Copy(2, 0)};
        ann->GetComponent<CharacterDamage>()->damageArrived.Subscribe(
            [this](std::uint8_t dmg, int, int) { damageBytes.push_back(dmg); });
    }
    // Bob's peer finds a hit on Ann's copy there, as his bullet would.
    void BobHitsAnn(float dmg, int fromWhom = -1) {
        CharacterMotor* target = anns[1];
        const int by = fromWhom == -1 ? bob->ViewId() : fromWhom;
        w.In(b, [&] { target->GetComponent<DamageReciver2>()->Damage(dmg, by); });
    }
    void Settle() { w.Run(0.4f); }  // past the receiver's period and the round trips
};

TEST_F(ThreePeers, AHitTravelsAsAByteAndLowersTheHitPointsOnEveryPeer) {
    Enter(GameMode::PvP);
    struct Case {
        float dmg;
        int sent;
    };
    for (Case k : {Case{0.9f, 0}, Case{10.7f, 10}, Case{300, 255}}) {
        const float before = ann->HP();
        damageBytes.clear();
        BobHitsAnn(k.dmg);
        Settle();
        ASSERT_EQ(damageBytes, std::vector<int>{k.sent}) << k.dmg;
        const float after = std::max(0.0f, before - k.sent);
        for (CharacterMotor* m : anns) {
            EXPECT_FLOAT_EQ(m->HP(), after) << k.dmg;
            EXPECT_EQ(m->lastDamagedMeViewId(), bob->ViewId());
            EXPECT_EQ(m->myDamagers(), std::vector<int>{bob->ViewId()});
        }
    }
}

// Playing again after a match heals to full, and the other peers see it too.
TEST_F(ThreePeers, PlayingAgainHealsToFullOnEveryPeer) {
    Enter(GameMode::PvP);
    BobHitsAnn(45);
    Settle();
    // 70 - 45 leaves 25.
    for (CharacterMotor* m : anns) ASSERT_FLOAT_EQ(m->HP(), 25);
    // Called on the owner's instance alone; the copies have to get their 70 over the network.
    w.In(a, [&] { ann->ResetOnPlayAgain(); });
    Settle();
    for (CharacterMotor* m : anns) EXPECT_FLOAT_EQ(m->HP(), 70);
}

TEST_F(ThreePeers, RidersOfCarsCannotBeHurtRidersOfMotorbikesCan) {
    Enter(GameMode::PvP);
    for (VehicleType type : {VehicleType::Car, VehicleType::Heli, VehicleType::Horse, VehicleType::Moto}) {
        Vehicle* car = w.In(b, [&] {
            Vehicle* v = engine::GameObject::Create("Ride")->AddComponent<Vehicle>();
            v->vehicleType = type;
            return v;
        });
        // As Ann's copy stands on Bob's peer while she rides.
        anns[1]->seat()->isInCar = true;
        anns[1]->seat()->myCar = car;
        damageBytes.clear();
        BobHitsAnn(5);
        Settle();
        EXPECT_EQ(damageBytes.size(), type == VehicleType::Moto ? 1u : 0u) << int(type);
        anns[1]->seat()->isInCar = false;
        anns[1]->seat()->myCar = nullptr;
    }
    EXPECT_FLOAT_EQ(ann->HP(), 65);
}

TEST_F(ThreePeers, NoFriendlyFireInATeamFight) {
    // Teams follow the order of peers: Ann and Bob are together, Carl is against them.
    Enter(GameMode::TeamFight, {TeamID::TeamA, TeamID::TeamA, TeamID::TeamB});
    BobHitsAnn(10);
    Settle();
    EXPECT_TRUE(damageBytes.empty());
    EXPECT_FLOAT_EQ(ann->HP(), 70);
    // Carl is on the other side.
    CharacterMotor* carl = Ours(w, c);
    // Carl's hit goes through his own copy of Ann, in his world, and carries the ID of his
    // character.
    w.In(c, [&] { anns[2]->GetComponent<DamageReciver2>()->Damage(10, carl->ViewId()); });
    Settle();
    EXPECT_EQ(damageBytes, std::vector<int>{10});
    EXPECT_FLOAT_EQ(ann->HP(), 60);
}

TEST_F(ThreePeers, TeamMatesHurtEachOtherInCaptureTheFlag) {
    Enter(GameMode::CaptureFlag, {TeamID::TeamA, TeamID::TeamA, TeamID::TeamB});
    BobHitsAnn(10);
    EXPECT_TRUE(w.RunUntil([&] { return std::all_of(anns.begin(), anns.end(), [](CharacterMotor* m) { return m->HP() == 60; }); }, 3.0f));
    Settle();
    EXPECT_EQ(damageBytes, std::vector<int>{10});
    for (CharacterMotor* m : anns) EXPECT_FLOAT_EQ(m->HP(), 60);
}

// A peer may report any hit, but names only an attacker whose view it owns; the hit points
// are the owner's to announce and the respawn the owner's to send.
TEST_F(ThreePeers, OnlyTheAttackersOwnerNamesItAndOnlyTheOwnerSpeaksForTheCharacter) {
    Enter(GameMode::PvP);
    CharacterMotor* carl = Ours(w, c);
    // Bob claims Carl hit Ann.
    w.In(b, [&] { anns[1]->photonView()->RPC("DamageRPC", RpcTarget::All, std::uint8_t(10), carl->ViewId()); });
    Settle();
    for (CharacterMotor* m : anns) {
        EXPECT_FLOAT_EQ(m->HP(), 60);
        EXPECT_EQ(m->lastDamagedMeViewId(), 0);
        EXPECT_EQ(m->myDamagers(), std::vector<int>{0});
    }
    // A view that is not there (its player left) names nobody either.
    w.In(c, [&] { anns[2]->photonView()->RPC("DamageRPC", RpcTarget::All, std::uint8_t(0), 424242); });
    Settle();
    for (CharacterMotor* m : anns) EXPECT_EQ(m->lastDamagedMeViewId(), 0);
    // Carl's own report names him.
    w.In(c, [&] { anns[2]->photonView()->RPC("DamageRPC", RpcTarget::All, std::uint8_t(10), carl->ViewId()); });
    Settle();
    for (CharacterMotor* m : anns) EXPECT_EQ(m->lastDamagedMeViewId(), carl->ViewId());

    // Bob cannot announce Ann dead, nor bring her back.
    int crashes = 0;
    for (GamePeer* p : peers)
        w.In(*p, [&] { CharacterEvents::PlayerCrashed->Subscribe([&](CharacterMotor*) { ++crashes; }); });
    w.In(b, [&] {
        anns[1]->photonView()->RPC("UpdateHP", RpcTarget::All, std::uint8_t(0));
        anns[1]->photonView()->RPC("RespawnRPC", RpcTarget::All);
    });
    Settle();
    EXPECT_EQ(crashes, 0);
    EXPECT_FLOAT_EQ(ann->HP(), 50);
}

TEST_F(ThreePeers, AKillDiesOnceOnEveryPeerAndTheRespawnIsProtectedForHalfASecond) {
    Enter(GameMode::PvP);
    std::vector<int> crashes(3), respawns(3);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < peers.size(); ++i)
        w.In(*peers[i], [&, i] {
            CharacterEvents::PlayerCrashed->Subscribe([&, i](CharacterMotor* m) { crashes[i] += m == anns[i]; });
            CharacterEvents::PlayerRespawned->Subscribe([&, i](CharacterMotor* m) { respawns[i] += m == anns[i]; });
            CharacterDamage::KillLineWritten->Subscribe([&](const std::string& l) { lines.push_back(l); });
        });
    for (int i = 0; i < 3; ++i) {
        BobHitsAnn(30);
        Settle();
    }
    for (std::size_t i = 0; i < anns.size(); ++i) {
        CharacterMotor* m = anns[i];
        EXPECT_FLOAT_EQ(m->HP(), 0);
        EXPECT_EQ(m->lastKillerId(), bob->ViewId());
        EXPECT_EQ(crashes[i], 1) << i;
        EXPECT_FALSE(m->characterController->enabled());
        EXPECT_TRUE(m->GetComponent<CharacterDamage>()->dead());
        EXPECT_EQ(w.In(*peers[i], [&] { return m->GetComponent<CharacterDamage>()->LastKiller(); }),
                  i == 1 ? bob : CopyOf(w, *peers[i], bob->ViewId()));
    }
    // Every peer writes the kill line, the killer's own included.
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines)
        EXPECT_EQ(engine::StripRichText(line), bob->playerInfo.name + " killed " + ann->playerInfo.name);
    // A dead character takes nothing more.
    damageBytes.clear();
    BobHitsAnn(30);
    Settle();
    EXPECT_EQ(damageBytes.size(), 1u);
    for (std::size_t i = 0; i < anns.size(); ++i) EXPECT_EQ(crashes[i], 1);

    w.In(a, [&] { ann->GetComponent<CharacterDamage>()->Respawn(); });
    ASSERT_TRUE(w.RunUntil([&] { return respawns == std::vector<int>{1, 1, 1}; }, 1));
    // Standing on a spawn point with 0 hit points: hits now are ignored.
    const Vector3 at = ann->transform()->position();
    const bool onPoint = w.In(a, [&] {
        for (auto& p : ArenaScript::instance->RespawnPoints)
            if (Vector3{p->position().x - at.x, 0, p->position().z - at.z}.magnitude() < 0.3f) return true;
        return false;
    });
    EXPECT_TRUE(onPoint);
    BobHitsAnn(30);
    w.Run(0.2f);
    for (CharacterMotor* m : anns) {
        EXPECT_FLOAT_EQ(m->HP(), 0);
        EXPECT_TRUE(m->characterController->enabled());
        EXPECT_EQ(m->lastDamagedMeViewId(), bob->ViewId());
    }
    ASSERT_TRUE(w.RunUntil([&] { return std::all_of(anns.begin(), anns.end(), [](auto* m) { return m->HP() == 70; }); },
                           1));
    for (std::size_t i = 0; i < anns.size(); ++i) {
        EXPECT_EQ(respawns[i], 1);
        EXPECT_EQ(crashes[i], 1);
        EXPECT_FALSE(anns[i]->GetComponent<CharacterDamage>()->dead());
    }
    BobHitsAnn(30);
    Settle();
    for (CharacterMotor* m : anns) EXPECT_FLOAT_EQ(m->HP(), 40);
}

TEST_F(ThreePeers, ADamageZoneKillNamesNobody) {
    Enter(GameMode::PvP);
    int cameraAsked = 0;
    std::vector<std::string> lines;
    w.In(a, [&] {
        CharacterDamage::KillerCameraRequested->Subscribe([&](CharacterMotor*, engine::Transform*) { ++cameraAsked; });
        CharacterDamage::KillLineWritten->Subscribe([&](const std::string& l) { lines.push_back(l); });
    });
    // The zone is on Ann's own peer.
    w.In(a, [&] { ann->GetComponent<DamageReciver2>()->Damage(500, 0); });
    w.Run(3);
    for (std::size_t i = 0; i < anns.size(); ++i) {
        EXPECT_FLOAT_EQ(anns[i]->HP(), 0);
        EXPECT_EQ(anns[i]->lastKillerId(), 0);
        EXPECT_EQ(w.In(*peers[i], [&] { return anns[i]->GetComponent<CharacterDamage>()->LastKiller(); }), nullptr);
    }
    EXPECT_EQ(cameraAsked, 0);
    EXPECT_TRUE(lines.empty());
}

// The killer's name contains markup itself. It must come out as plain characters: stripping the
// line gives the name back with its tags, and the line has just three runs, the killer, the words
// between and the victim.
TEST(KillLine, NamesAreBoldInTheirTeamColourAndShownAsTyped) {
    GameWorlds w;
    GamePeer& p = w.AddBarePeer("Solo");
    w.In(p, [&] {
        engine::GameObject* o = engine::GameObject::Create("A");
        CharacterMotor* killer = o->AddComponent<CharacterMotor>();
        CharacterMotor* victim = engine::GameObject::Create("B")->AddComponent<CharacterMotor>();
        killer->playerInfo.name = "<color=#FF0000>Evil</color>";
        victim->playerInfo.name = "Ann";
        const std::string line = CharacterDamage::KillLine(killer, victim);
        EXPECT_EQ(engine::StripRichText(line), "<color=#FF0000>Evil</color> killed Ann");
        const auto runs = engine::ParseRichText(line, engine::TextStyle{});
        ASSERT_EQ(runs.size(), 3u);
        EXPECT_TRUE(runs[0].style.bold);
        EXPECT_EQ(runs[0].style.color, engine::Color::white());  // no match: white
        EXPECT_FALSE(runs[1].style.bold);
        EXPECT_TRUE(runs[2].style.bold);
        // Without a killer the line is empty.
        EXPECT_EQ(CharacterDamage::KillLine(nullptr, victim), "");
    });
}

}  // namespace

namespace {

// Bob's body parts are triggers on a layer of their own: Ann's look still meets his capsule, so
// his name tag is due; a wall between them hides him.
struct BodyPartsAndSight : gametest::TwoPeerMatch {};

TEST_F(BodyPartsAndSight, TheVisibilityMarkStillSeesTheCharacterAndAWallStillHidesIt) {
    ASSERT_TRUE(Meet(0.5f));
    EXPECT_GE(w.In(a, [&] { return bobOnAnn->GetComponentsInChildren<BodyPartDmgReceiver>().size(); }), 2u);
    const Vector3 annAt = w.In(a, [&] { return ann->transform()->position(); });
    Vector3 ahead = w.In(a, [&] { return ann->transform()->forward(); });
    ahead.y = 0;
    ahead = ahead.normalized();
    const Vector3 bobAt = annAt + ahead * 10;
    auto standAndLook = [&](float seconds) {
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            w.In(b, [&] { bob->transform()->SetPosition(bobAt); });
            w.Step();
        }
        return w.In(a, [&] { return engine::Time::time() - bobOnAnn->lastAtGunPointTime; });
    };
    EXPECT_LT(standAndLook(1.0f), 0.1f) << "Ann does not see Bob";
    w.In(a, [&] {
        engine::GameObject* wall = engine::GameObject::Create("Wall");
        wall->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        wall->transform()->SetPosition(annAt + ahead * 5 + Vector3{0, 1.5f, 0});
        wall->transform()->SetRotation(engine::Quaternion::LookRotation(ahead));
        wall->AddComponent<engine::BoxCollider>()->size = {6, 3, 0.3f};
    });
    EXPECT_GT(standAndLook(0.5f), 0.4f) << "Ann sees Bob through the wall";
}

}  // namespace

namespace {

// Ann stands on one of the farm's spawn points after another; each time Bob dies and presses
// Continue he comes back on a point she has no line of sight to (the farm has one for each of hers).
struct RespawnOutOfSight : gametest::TwoPeerMatch {};

TEST_F(RespawnOutOfSight, EachRespawnLandsWhereTheEnemyCannotSeeIt) {
    ASSERT_TRUE(Meet(0.5f));
    const std::vector<Vector3> points = w.In(b, [] {
        std::vector<Vector3> out;
        for (auto& p : ArenaScript::instance->RespawnPoints) out.push_back(p->position());
        return out;
    });
    ASSERT_GE(points.size(), 4u);
    MyKillerWindow* window = w.In(b, [] { return MyKillerWindow::instance.get(); });
    ASSERT_TRUE(window);
    auto standOn = [&](const Vector3& at, float seconds) {
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            w.In(a, [&] { ann->transform()->SetPosition(at); });
            w.Step();
        }
    };
    // The test's own line of sight: from Ann's eyes to Bob's chest, past nothing solid.
    auto seen = [&](const Vector3& from, const Vector3& to) {
        return w.In(b, [&] {
            const Vector3 eye = from + Vector3{0, 1.6f, 0}, chest = to + Vector3{0, 1.2f, 0};
            const auto walls = engine::LayerMask::GetMask({"Default", "Ground", "Vehicle"});
            return !engine::Physics::Linecast(eye, chest, walls);
        });
    };
    for (std::size_t round = 0; round < points.size(); ++round) {
        const Vector3 annAt = points[round];
        standOn(annAt, 1.0f);
        w.In(b, [&] { bob->GetComponent<DamageReciver2>()->Damage(200, 0); });
        ASSERT_TRUE(w.RunUntil([&] { return window->IsShown() && window->continueBtn->interactable; }, 5)) << round;
        w.In(b, [&] { window->continueBtn->onClick.Invoke(); });
        standOn(annAt, 0.6f);
        ASSERT_FLOAT_EQ(bob->HP(), 70) << round;
        const Vector3 bobAt = w.In(b, [&] { return bob->transform()->position(); });
        EXPECT_FALSE(seen(annAt, bobAt)) << "Ann on point " << round << " sees Bob come back at " << bobAt.x << " "
                                         << bobAt.z;
        EXPECT_GE(Vector3::Distance(annAt, bobAt), 12.0f) << round;
    }
}

}  // namespace
