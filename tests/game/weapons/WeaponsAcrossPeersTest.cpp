// Guns across peers on the in-process room service: a switch reaches every peer, a player who
// joins later sees the owner's gun, a shot shows on every peer while only the shooter's copy
// deals damage, a bullet on the shipped character's head or body takes that part's multiple and
// bleeds everywhere, and a death, a respawn and the next match fill the magazine and grenades.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/core/RandomSeeds.h"
#include "engine/core/World.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterMotor.h"
#include "game/character/CharacterSync.h"
#include "game/character/DamageReciver2.h"
#include "game/character/BodyPartDmgReceiver.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/cameras/FPSCamera.h"
#include "game/cameras/TPSCamera.h"
#include "engine/ui/Button.h"
#include "game/ui/match/MyKillerWindow.h"
#include "game/ui/match/FinalTable.h"
#include "game/match/GameController.h"
#include "game/weapons/GunBullet.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "game/weapons/WeaponsPoolManager.h"

using namespace game;
using engine::Vector3;
using gametest::GamePeer;
using gametest::peers::Ours;
using gametest::peers::CharacterOn;

namespace {

std::string ShownGun(gametest::GameWorlds& w, GamePeer& p, CharacterMotor* c) {
    return w.In(p, [&]() -> std::string {
        PlayerWeaponManager* m = c->playerWeaponManager();
        std::string shown;
        for (auto& g : m->BoughtWeapons)
            if (g->gameObject()->activeSelf()) shown += (shown.empty() ? "" : ",") + g->gunId();
        return shown;
    });
}

// The views' cameras turn the character and aim its guns each frame; off, the test aims them.
void CamerasOff() {
    for (auto* c : engine::FindObjectsOfType<FPSCamera>()) c->SetEnabled(false);
    for (auto* c : engine::FindObjectsOfType<TPSCamera>()) c->SetEnabled(false);
}

TEST(WeaponsAcrossPeers, ASwitchReachesEveryPeerAndALateJoinerSeesTheOwnersGun) {
    gametest::GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    GamePeer& b = w.AddPeer("Bob");
    w.EnterMatch(a, "R", MapID::Farm, GameMode::PvP);
    w.EnterMatch(b, "R", MapID::Farm, GameMode::PvP);
    ASSERT_TRUE(w.RunUntil([&] { return Ours(w, a) && Ours(w, b); }));
    const int annId = Ours(w, a)->ViewId();
    ASSERT_TRUE(w.RunUntil([&] { return CharacterOn(w, b, annId) && ShownGun(w, b, CharacterOn(w, b, annId)) != ""; }));
    EXPECT_EQ(ShownGun(w, b, CharacterOn(w, b, annId)), ShownGun(w, a, Ours(w, a)));

    w.In(a, [&] { Ours(w, a)->playerWeaponManager()->SelectWeapon(std::string_view("Shotgun")); });
    ASSERT_TRUE(w.RunUntil([&] { return ShownGun(w, b, CharacterOn(w, b, annId)) == "Shotgun"; }, 2));
    EXPECT_EQ(ShownGun(w, a, Ours(w, a)), "Shotgun");

    GamePeer& c = w.AddPeer("Cid");
    w.EnterMatch(c, "R", MapID::Farm, GameMode::PvP);
    ASSERT_TRUE(w.RunUntil([&] { return Ours(w, c) && CharacterOn(w, c, annId); }));
    ASSERT_TRUE(w.RunUntil([&] { return ShownGun(w, c, CharacterOn(w, c, annId)) == "Shotgun"; }, 3))
        << "the late joiner shows " << ShownGun(w, c, CharacterOn(w, c, annId));
}

// Ann fires at Bob. Every peer draws the tracers and the impacts; only the bullets made on
// Ann's peer deal damage, so every "DamageRPC" comes from Ann, and Bob dies once they add up
// to his hit points: as many hits as the rifle's damage gives.
TEST(WeaponsAcrossPeers, EveryPeerShowsTheShotOnlyTheShootersCopyDealsDamageAndBobDies) {
    gametest::GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    GamePeer& b = w.AddPeer("Bob");
    GamePeer& c = w.AddPeer("Cid");
    for (GamePeer* p : {&a, &b, &c}) w.EnterMatch(*p, "R", MapID::Farm, GameMode::PvP);
    ASSERT_TRUE(w.RunUntil([&] { return Ours(w, a) && Ours(w, b) && Ours(w, c); }));
    const int annId = Ours(w, a)->ViewId(), bobId = Ours(w, b)->ViewId(), cidId = Ours(w, c)->ViewId();
    ASSERT_TRUE(w.RunUntil([&] {
        for (GamePeer* p : {&a, &b, &c})
            for (int id : {annId, bobId})
                if (!CharacterOn(w, *p, id)) return false;
        return true;
    }));
    w.Run(0.5f);
    // Fixed draws: a copy's shot takes its own spread, and an unlucky draw missed Bob on one peer.
    for (GamePeer* p : {&a, &b, &c}) w.In(*p, [] {
        CamerasOff();
        engine::RandomSeeds::Fix(*engine::World::Current(), 5);
    });

    // Until the test is done the peers put Ann, Bob and Cid where it wants them: Ann looking
    // along +z, Bob 12 units ahead of her, Cid off to the side.
    auto place = [&] {
        for (GamePeer* p : {&a, &b, &c})
            w.In(*p, [&] {
                CharacterMotor* ann = CharacterOn(w, *p, annId);
                CharacterMotor* bob = CharacterOn(w, *p, bobId);
                ann->transform()->SetPosition({0, 0.1f, 0});
                ann->transform()->SetRotation(engine::Quaternion::identity());
                bob->transform()->SetPosition({0, 0.1f, 12});
                if (CharacterMotor* cid = CharacterOn(w, *p, cidId)) cid->transform()->SetPosition({20, 0.1f, -20});
            });
    };
    // Every hit that reaches Bob's owner: its damage and who sent it.
    struct Delivery {
        int dmg, from, sender;
        float hpAfter;  // Bob's hit points on his own peer once it was applied
    };
    std::vector<Delivery> deliveries;
    const int annActor = w.In(a, [&] { return a.net->localActor(); });
    w.In(b, [&] {
        CharacterOn(w, b, bobId)->GetComponent<CharacterDamage>()->damageArrived.Subscribe(
            [&](std::uint8_t dmg, int from, int sender) {
                deliveries.push_back({dmg, from, sender, CharacterOn(w, b, bobId)->HP()});
            });
    });
    place();
    w.In(a, [&] { Ours(w, a)->playerWeaponManager()->SelectWeapon(std::string_view("Rifle")); });
    ASSERT_TRUE(w.RunUntil([&] { return ShownGun(w, c, CharacterOn(w, c, annId)) == "Rifle"; }, 2));
    place();
    const float damage = w.In(a, [&] { return Ours(w, a)->playerWeaponManager()->currentWeapon()->damage(); });
    ASSERT_GT(damage, 0);

    w.In(a, [&] { Ours(w, a)->StartShoot(); });
    GamePeer* peers[] = {&a, &b, &c};
    std::vector<bool> sawTracer(3, false), sawBlood(3, false);
    auto bobDeadEverywhere = [&] {
        for (GamePeer* p : peers)
            if (w.In(*p, [&] { return CharacterOn(w, *p, bobId)->HP(); }) > 0) return false;
        return true;
    };
    for (int frame = 0; frame < 300 && !bobDeadEverywhere(); ++frame) {
        place();
        // Ann's aim: Bob's chest, as her camera would find it.
        w.In(a, [&] { Ours(w, a)->playerWeaponManager()->bulletTargetPoint = {0, 1.3f, 12}; });
        w.Step();
        for (int i = 0; i < 3; ++i) {
            if (w.In(*peers[i], [] { return !engine::FindObjectsOfType<GunBullet>().empty(); })) sawTracer[i] = true;
            if (w.In(*peers[i], [] { return WeaponsPoolManager::instance && WeaponsPoolManager::instance->lastBlood(); }))
                sawBlood[i] = true;
        }
    }
    w.In(a, [&] { Ours(w, a)->StopShooting(); });
    w.Run(0.3f);

    ASSERT_TRUE(bobDeadEverywhere()) << deliveries.size() << " deliveries";
    ASSERT_FALSE(deliveries.empty());
    // Bob's hit points follow the sum of Ann's hits down to 0, and he dies with the hit that
    // brings the sum to 70: ceil(70 / damage) hits.
    int total = 0, hitsToDeath = 0;
    for (const Delivery& d : deliveries) {
        EXPECT_EQ(d.sender, annActor) << "a copy's bullet dealt damage";
        EXPECT_EQ(d.from, annId);
        EXPECT_EQ(d.dmg % int(damage), 0) << "whole hits, summed";
        const bool alive = total < 70;
        total += d.dmg;
        if (alive) {
            hitsToDeath += d.dmg / int(damage);
            EXPECT_FLOAT_EQ(d.hpAfter, std::max(0, 70 - total));
        }
    }
    EXPECT_GE(hitsToDeath, static_cast<int>(std::ceil(70 / damage)));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(sawTracer[i]) << "peer " << i;
        // Bob's body parts bleed on every peer, whichever copy of the shot hit him there.
        EXPECT_TRUE(sawBlood[i]) << "blood on peer " << i;
        EXPECT_TRUE(w.In(*peers[i], [&] { return CharacterOn(w, *peers[i], bobId)->GetComponent<CharacterDamage>()->dead(); }));
    }
}

// Ann and Bob on the farm, placed by the test: Ann at the origin looking along +z, Bob 12 m
// ahead facing away. The cameras of both are off, so that the aim is the test's.
struct Aimed : gametest::TwoPeerMatch {
    static constexpr float Range = 12;
    void SetUp() override {
        ASSERT_TRUE(Meet(0.5f));
        // The guns' spread draws from the world's seeds: fixed, a pistol's single shot at the
        // head lands the same way every run instead of missing it now and then.
        for (GamePeer* p : {&a, &b}) w.In(*p, [] {
            CamerasOff();
            engine::RandomSeeds::Fix(*engine::World::Current(), 5);
        });
    }
    void Place() {
        w.In(a, [&] { Put(ann, bobOnAnn); });
        w.In(b, [&] { Put(annOnBob, bob); });
    }
    static void Put(CharacterMotor* annHere, CharacterMotor* bobHere) {
        annHere->transform()->SetPosition({0, 0.1f, 0});
        annHere->transform()->SetRotation(engine::Quaternion::identity());
        bobHere->transform()->SetPosition({0, 0.1f, Range});
        bobHere->transform()->SetRotation(engine::Quaternion::Euler(0, 0, 0));
    }
    // Both stay put for `seconds`, long enough for each copy to stand where its owner does.
    void Stand(float seconds) {
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            Place();
            w.Step();
        }
    }
    // The centre of Bob's body part `name` as Ann's peer has it.
    Vector3 PartOfBob(const std::string& name) {
        return w.In(a, [&] {
            engine::Physics::SyncTransforms();  // Bob was just put in place
            for (BodyPartDmgReceiver* part : bobOnAnn->GetComponentsInChildren<BodyPartDmgReceiver>())
                if (part->gameObject()->name == name) return part->GetComponent<engine::Collider>()->bounds().center;
            return Vector3{0, -100, 0};
        });
    }
    // Ann holds `gun` and fires at `at` until Bob's owner has taken `deliveries` hits or `seconds` passed.
    std::vector<int> Fire(const std::string& gun, const std::function<Vector3()>& at, std::size_t deliveries, float seconds) {
        std::vector<int> got;
        const auto id = w.In(b, [&] {
            return bob->GetComponent<CharacterDamage>()->damageArrived.Subscribe([&got](std::uint8_t dmg, int, int) {
                got.push_back(dmg);
            });
        });
        w.In(a, [&] { ann->playerWeaponManager()->SelectWeapon(std::string_view(gun)); });
        Stand(0.5f);
        w.In(a, [&] { ann->StartShoot(); });
        for (int frame = 0; frame < int(seconds * 60) && got.size() < deliveries; ++frame) {
            Place();
            const Vector3 aim = at();
            w.In(a, [&] { ann->playerWeaponManager()->bulletTargetPoint = aim; });
            w.Step();
        }
        w.In(a, [&] { ann->StopShooting(); });
        w.In(b, [&] { bob->GetComponent<CharacterDamage>()->damageArrived.Unsubscribe(id); });
        return got;
    }
};

// A real bullet on the shipped character: on the head it takes the head's multiple of the gun's
// damage, on the body the damage itself, and on every peer it bleeds: on the shooter's where his
// bullet landed, on Bob's where the copy of the shot did (it aims along the copy's look).
struct PartHit {
    const char* part;
    BodyPart kind;
};
void PrintTo(const PartHit& c, std::ostream* os) { *os << c.part; }
struct AimedAtAPart : Aimed, ::testing::WithParamInterface<PartHit> {};

TEST_P(AimedAtAPart, ARealBulletTakesThePartsMultipleAndBleedsOnEveryPeer) {
    const PartHit c = GetParam();
    const float multiplier = w.In(b, [&] {
        for (BodyPartDmgReceiver* part : bob->GetComponentsInChildren<BodyPartDmgReceiver>())
            if (part->bodyPart == c.kind && part->gameObject()->name == c.part) return part->damageMultiplier;
        return 0.0f;
    });
    ASSERT_GT(multiplier, 0) << "the template has no " << c.part;
    if (c.kind == BodyPart::Head) EXPECT_GT(multiplier, 1) << "a head shot is worth more";
    for (GamePeer* p : {&a, &b}) ASSERT_FALSE(w.In(*p, [] { return WeaponsPoolManager::instance->lastBlood(); }));
    const std::string part = c.part;
    // The body's collider has its centre at the hips; aim at the chest instead.
    auto at = [&] {
        Vector3 p = PartOfBob(part);
        if (part == "BodyHit") p.y = 1.2f;
        return p;
    };
    const std::vector<int> got = Fire("Pistol", at, 1, 2);
    const float damage = w.In(a, [&] { return ann->playerWeaponManager()->currentWeapon()->damage(); });
    ASSERT_FALSE(got.empty()) << "no hit reached Bob";
    EXPECT_EQ(got.front(), int(multiplier * damage));
    w.Run(0.3f);
    EXPECT_FLOAT_EQ(w.In(b, [&] { return bob->HP(); }), 70 - int(multiplier * damage));
    for (GamePeer* p : {&a, &b}) {
        engine::GameObject* blood = w.In(*p, [] { return WeaponsPoolManager::instance->lastBlood(); });
        ASSERT_TRUE(blood) << "no blood on " << (p == &a ? "Ann's" : "Bob's") << " peer";
        const Vector3 where = w.In(*p, [&] { return blood->transform()->position(); });
        EXPECT_NEAR(where.z, Range, 0.5f) << "not on Bob";
        EXPECT_NEAR(where.x, 0, 0.4f) << "not on Bob";
        if (p == &a) EXPECT_NEAR(where.y, at().y, 0.2f) << "not where Ann's bullet landed";
    }
}

INSTANTIATE_TEST_SUITE_P(BodyParts, AimedAtAPart,
                         ::testing::Values(PartHit{"HeadHit", BodyPart::Head}, PartHit{"BodyHit", BodyPart::Body}),
                         [](const auto& info) { return std::string(info.param.part); });

// Bob fires half his pistol's magazine and throws a grenade; Ann's bullets kill him. The death
// fills his magazine; Continue brings him back with it full and both grenade counts at their
// maximum; played down again, the next match's play-again fills both once more.
TEST_F(Aimed, DeathRespawnAndTheNextMatchRefillTheMagazineAndTheGrenades) {
    for (GamePeer* p : {&a, &b}) w.In(*p, [] { GameController::gameConfigData->levelDuration = 60; });
    PlayerWeaponManager* bobs = w.In(b, [&] { return bob->playerWeaponManager(); });
    w.In(b, [&] { bobs->SelectWeapon(std::string_view("Pistol")); });
    w.Run(0.5f);
    BaseWeaponScript* pistol = w.In(b, [&] { return bobs->currentWeapon(); });
    ASSERT_TRUE(pistol && pistol->gunId() == "Pistol");
    const int full = pistol->MAX_AMMO;
    const int grenades = bobs->MAX_GRENADES;
    ASSERT_GT(grenades, 0);
    auto playDown = [&] {
        // Half the magazine into the sky ahead of Bob, a press a shot, and a grenade thrown that way.
        for (int press = 0; press < 30 && pistol->ammo() > full / 2; ++press) {
            w.In(b, [&] { bob->StartShoot(); });
            for (int frame = 0; frame < 24; ++frame) {
                Place();
                w.In(b, [&] { bobs->bulletTargetPoint = bob->transform()->position() + Vector3{0, 30, 40}; });
                w.Step();
                if (frame == 12) w.In(b, [&] { bob->StopShooting(); });
            }
        }
        w.In(b, [&] { bob->ThrowGrenade(); });
        for (int frame = 0; frame < 240; ++frame) {
            Place();
            w.Step();
        }
        ASSERT_LE(pistol->ammo(), full / 2);
        ASSERT_EQ(bobs->grenadesCount, grenades - 1);
        ASSERT_FLOAT_EQ(bob->HP(), 70) << "Bob's own grenade hurt him";
    };
    playDown();
    if (HasFatalFailure()) return;

    // Ann kills him with real shots at his chest.
    Fire("Rifle", [] { return Vector3{0, 1.2f, Range}; }, 1000, 6);
    ASSERT_TRUE(w.RunUntil([&] { return bob->HP() == 0 && bobOnAnn->HP() == 0; }, 1));
    EXPECT_EQ(pistol->ammo(), full) << "the death refills the magazine";
    EXPECT_EQ(bobs->grenadesCount, grenades - 1) << "grenades come back with the respawn";

    MyKillerWindow* window = w.In(b, [] { return MyKillerWindow::instance.get(); });
    ASSERT_TRUE(window && window->IsShown());
    ASSERT_TRUE(w.RunUntil([&] { return window->continueBtn->interactable; }, 5));
    w.In(b, [&] { window->continueBtn->onClick.Invoke(); });
    ASSERT_TRUE(w.RunUntil([&] { return bob->HP() == 70 && bobOnAnn->HP() == 70; }, 1.5f));
    EXPECT_EQ(pistol->ammo(), full);
    EXPECT_EQ(bobs->grenadesCount, grenades);
    EXPECT_EQ(bobs->smokeGrenadesCount, bobs->MAX_SMOKE_GRENADES);
    EXPECT_TRUE(w.In(a, [&] { return bobOnAnn->playerWeaponManager()->currentWeapon()->gameObject()->activeSelf(); }))
        << "Ann sees Bob's gun again";

    playDown();
    if (HasFatalFailure()) return;
    const int finished = w.In(b, [] { return GameController::instance->matchesFinished; });
    EXPECT_EQ(finished, 0) << "the match ended before the test got there";
    ASSERT_TRUE(w.RunUntil([&] { return w.In(b, [] { return GameController::instance->matchesFinished; }) > finished; }, 65));
    w.Run(0.5f);
    FinalTable* table = w.In(b, [] {
        for (FinalTable* t : engine::FindObjectsOfType<FinalTable>())
            if (t->gameObject()->activeInHierarchy()) return t;
        return static_cast<FinalTable*>(nullptr);
    });
    ASSERT_TRUE(table) << "no final table up";
    w.In(b, [&] { table->OnPlayAgain(); });
    w.Run(0.5f);
    EXPECT_FALSE(bob->isPaused);
    EXPECT_EQ(pistol->ammo(), full);
    EXPECT_EQ(bobs->grenadesCount, grenades);
}

}  // namespace
