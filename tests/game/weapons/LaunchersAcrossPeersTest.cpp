// The launchers across peers on the in-process room service: the owner relays each shot's
// muzzle pose through its character ("PushBulletRPC" / "ThrowBulletRPC") and every peer makes
// the rocket or grenade there; only the owner's copy hurts, and nobody else may relay for it.
// A vehicle's gun relays through its carrier the same way, from its own shot event.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterMotor.h"
#include "game/character/CharacterSync.h"
#include "game/data/StorageController.h"
#include "game/weapons/BaseGrenade.h"
#include "game/weapons/ArmGrenade.h"
#include "game/weapons/IShootable.h"
#include "game/weapons/ExplosionEffect.h"
#include "game/weapons/Missile.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "game/weapons/SyncShootGun.h"
#include "game/weapons/MiniRPG.h"
#include "game/weapons/GrenadeGun.h"
#include "game/weapons/ArmGrenadeLauncher.h"
#include "game/weapons/WeaponsPoolManager.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"

using namespace game;
using engine::Vector3;
using gametest::GamePeer;
using netservice::RpcTarget;

namespace {

// Explosions of the pool's blast set off in this world so far.
int Blasts() {
    int n = 0;
    for (ExplosionEffect* e : engine::FindObjectsOfType<ExplosionEffect>(true))
        if (e->gameObject()->name.rfind("Explosion", 0) == 0) n += e->timesShown();
    return n;
}

// Counts the times objects of one kind come into play (a pooled one again at each reuse).
template <class T>
struct Appearances {
    std::set<engine::GameObject*> live;
    int count = 0;
    void Look() {
        std::set<engine::GameObject*> now;
        for (T* t : engine::FindObjectsOfType<T>()) now.insert(t->gameObject());
        for (engine::GameObject* o : now) count += live.count(o) ? 0 : 1;
        live = now;
    }
};

struct Launchers : gametest::TwoPeerMatch {
    GamePeer* both[2] = {&a, &b};
    Appearances<Missile> missiles[2];
    Appearances<ArmGrenade> grenades[2];

    // An open stretch of the farm; Ann looks along +z.
    static constexpr Vector3 AnnAt{15, 0.1f, -22};
    Vector3 bobAt{-20, 0.1f, 20};  // out of every line of fire unless a test puts him there

    void SetUp() override {
        ASSERT_TRUE(Meet(0));
        Run(0.5f);
    }
    float Now() { return w.In(a, [] { return engine::Time::time(); }); }
    // Until the character stream carries places, each peer puts the two where the test wants
    // them; Ann's aim is Bob's chest.
    void Place() {
        w.In(a, [&] {
            ann->transform()->SetPosition(AnnAt);
            ann->transform()->SetRotation(engine::Quaternion::identity());
            bobOnAnn->transform()->SetPosition(bobAt);
            ann->playerWeaponManager()->bulletTargetPoint = bobAt + Vector3{0, 1.3f, 0};
        });
        w.In(b, [&] {
            annOnBob->transform()->SetPosition(AnnAt);
            annOnBob->transform()->SetRotation(engine::Quaternion::identity());
            bob->transform()->SetPosition(bobAt);
        });
    }
    // `seconds` of the game's clock, the two kept in place and the projectiles watched.
    void Run(float seconds, const std::function<void()>& each = {}) {
        const float until = Now() + seconds;
        while (Now() < until) {
            Place();
            w.Step();
            for (int i = 0; i < 2; ++i)
                w.In(*both[i], [&] {
                    missiles[i].Look();
                    grenades[i].Look();
                });
            if (each) each();
        }
    }
    template <class G>
    G* Equip(const char* id) {
        w.In(a, [&] { ann->playerWeaponManager()->SelectWeapon(std::string_view(id)); });
        auto held = [&](GamePeer& p, CharacterMotor* c) {
            return w.In(p, [&] {
                BaseWeaponScript* g = c->playerWeaponManager()->currentWeapon();
                return g && g->gunId() == id ? dynamic_cast<G*>(g) : nullptr;
            });
        };
        EXPECT_TRUE(w.RunUntil([&] { return held(a, ann) && held(b, annOnBob); }, 2)) << id;
        return held(a, ann);
    }
    template <class G>
    G* CopyHolds() {
        return w.In(b, [&] { return dynamic_cast<G*>(annOnBob->playerWeaponManager()->currentWeapon()); });
    }
    void Press() { w.In(a, [&] { ann->StartShoot(); }); }
    void Release() { w.In(a, [&] { ann->StopShooting(); }); }
    int BlastsOn(GamePeer& p) { return w.In(p, [] { return Blasts(); }); }
};

// Ann fires one rocket at Bob, twelve units ahead: each peer flies one rocket from the muzzle
// pose Ann's peer sent, each shows one blast at Bob, and Bob loses the launcher's damage once,
// dealt from Ann's peer.
TEST_F(Launchers, ARocketFromAnnIsOneMissileOnEveryPeerThatExplodesAtBobAndHurtsHimOnce) {
    bobAt = AnnAt + Vector3{0, 0, 12};
    MiniRPG* rpg = Equip<MiniRPG>("RocketLauncher");
    ASSERT_NE(rpg, nullptr);
    ASSERT_NE(rpg->missileInBarrel, nullptr);
    const float damage = w.In(a, [&] { return rpg->damage(); });
    ASSERT_GT(damage, 0);
    ASSERT_LT(damage, 70) << "Bob must live through one rocket for the count to show";
    struct Delivery {
        int dmg, from, sender;
    };
    std::vector<Delivery> deliveries;
    const int annActor = w.In(a, [&] { return a.net->localActor(); });
    w.In(b, [&] {
        bob->GetComponent<CharacterDamage>()->damageArrived.Subscribe(
            [&](std::uint8_t dmg, int from, int sender) { deliveries.push_back({dmg, from, sender}); });
    });
    Run(0.2f);
    Press();
    Run(0.4f);
    Release();
    Run(2.5f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(missiles[i].count, 1) << "peer " << i;
        EXPECT_TRUE(missiles[i].live.empty()) << "peer " << i << ": the rocket is spent";
        EXPECT_EQ(BlastsOn(*both[i]), 1) << "peer " << i;
        const Vector3 at = w.In(*both[i], [] { return WeaponsPoolManager::instance->lastHitFX()->transform()->position(); });
        EXPECT_LT(Vector3::Distance(at, bobAt + Vector3{0, 1, 0}), 1.5f)
            << "peer " << i << ": the blast is at " << at.x << " " << at.y << " " << at.z;
    }
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].dmg, int(damage));
    EXPECT_EQ(deliveries[0].from, ann->ViewId());
    EXPECT_EQ(deliveries[0].sender, annActor) << "the rocket on Bob's peer hurts nobody";
    EXPECT_FLOAT_EQ(w.In(b, [&] { return bob->HP(); }), 70 - int(damage));
    EXPECT_FLOAT_EQ(w.In(a, [&] { return bobOnAnn->HP(); }), 70 - int(damage));
    EXPECT_EQ(w.In(a, [&] { return rpg->ammo(); }), rpg->MAX_AMMO - 1);
    EXPECT_EQ(w.In(b, [&] { return CopyHolds<MiniRPG>()->ammo(); }), rpg->MAX_AMMO) << "only the owner spends";
}

// The rocket in the barrel shows exactly while the magazine holds one: the last one fired
// hides it, the next press reloads, and the reload brings it back.
TEST_F(Launchers, TheRocketInTheBarrelShowsWhileThereIsOneAndComesBackWithTheReload) {
    MiniRPG* rpg = Equip<MiniRPG>("RocketLauncher");
    ASSERT_NE(rpg, nullptr);
    auto shown = [&] { return w.In(a, [&] { return rpg->missileInBarrel->activeSelf(); }); };
    EXPECT_TRUE(shown());
    w.In(a, [&] { rpg->SetAmmo(1); });
    Press();
    Run(0.4f);
    Release();
    Run(1.5f);
    EXPECT_EQ(w.In(a, [&] { return rpg->ammo(); }), 0);
    EXPECT_FALSE(shown());
    Press();
    Run(0.4f);
    Release();
    EXPECT_TRUE(w.In(a, [&] { return rpg->isReloading; })) << "an empty launcher reloads instead of firing";
    Run(4);
    EXPECT_FALSE(w.In(a, [&] { return rpg->isReloading; }));
    EXPECT_EQ(w.In(a, [&] { return rpg->ammo(); }), rpg->MAX_AMMO);
    EXPECT_TRUE(shown());
    for (int i = 0; i < 2; ++i) EXPECT_EQ(missiles[i].count, 1) << "peer " << i;
}

// The grenade launcher's grenade bursts at its first contact, long before the fuse its
// template gives it; the hand-grenade launcher's keeps that fuse. Each shows one blast on
// every peer. Both take the pool's one shell, so the second throw reuses the first one's
// grenade: it is back to the template's rule and has a fuse of its own again.
TEST_F(Launchers, TheGrenadeLauncherBurstsAtItsFirstContactAndTheHandGrenadeLauncherWaitsForTheFuse) {
    struct Case {
        const char* gun;
        float earliest, latest;  // seconds from the throw to the blast
    };
    for (Case c : {Case{"GrenadeLauncher", 0.05f, 1.5f}, Case{"HandGrenadeLauncher", 2.5f, 2.75f}}) {
        SCOPED_TRACE(c.gun);
        BaseWeaponScript* gun = Equip<SyncShootGun>(c.gun);
        ASSERT_NE(gun, nullptr);
        const int before[2] = {BlastsOn(a), BlastsOn(b)};
        const int thrownBefore = grenades[0].count;
        float thrownAt = -1, blastAt = -1;
        Press();
        Run(4, [&] {
            if (thrownAt < 0 && grenades[0].count > thrownBefore) thrownAt = Now();
            if (blastAt < 0 && BlastsOn(a) > before[0]) blastAt = Now();
        });
        Release();
        Run(0.5f);
        ASSERT_GE(thrownAt, 0);
        ASSERT_GE(blastAt, 0);
        EXPECT_GE(blastAt - thrownAt, c.earliest);
        EXPECT_LE(blastAt - thrownAt, c.latest);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(BlastsOn(*both[i]) - before[i], 1) << "peer " << i;
            EXPECT_TRUE(grenades[i].live.empty()) << "peer " << i;
        }
    }
    EXPECT_EQ(grenades[1].count, grenades[0].count) << "every throw of Ann's is one grenade on Bob's peer too";
}

// With auto-shoot on, an attack clip with a cycle end goes on cycling while the button is held.
// The hand-grenade launcher still throws one grenade a press: three seconds held is one
// throw; the next press is the next. The grenade in its cup shows while one is left, and an
// empty launcher only clicks.
TEST_F(Launchers, TheHandGrenadeLauncherThrowsOneGrenadeAPressWhileTheButtonIsHeld) {
    w.In(a, [] { StorageController::SetAutoshootEnabled(true); });
    ArmGrenadeLauncher* gun = Equip<ArmGrenadeLauncher>("HandGrenadeLauncher");
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(gun->grenadeBulletPlaceholder, nullptr);
    const int full = gun->MAX_AMMO;
    ASSERT_GE(full, 3);
    auto ammo = [&] { return w.In(a, [&] { return gun->ammo(); }); };
    auto cupShown = [&] { return w.In(a, [&] { return gun->grenadeBulletPlaceholder->activeSelf(); }); };
    EXPECT_TRUE(cupShown());
    Press();
    Run(3);
    EXPECT_EQ(grenades[0].count, 1) << "held for three seconds";
    EXPECT_EQ(grenades[1].count, 1);
    EXPECT_EQ(ammo(), full - 1);
    EXPECT_FALSE(w.In(a, [&] { return ann->isNowShooting; })) << "the throw ended the attack";
    EXPECT_FALSE(w.In(b, [&] { return annOnBob->isNowShooting; }));
    EXPECT_TRUE(cupShown());
    Release();
    Run(0.3f);
    Press();
    Run(1.5f);
    Release();
    EXPECT_EQ(grenades[0].count, 2);
    EXPECT_EQ(ammo(), full - 2);
    w.In(a, [&] { gun->SetAmmo(1); });
    Press();
    Run(1.5f);
    Release();
    EXPECT_EQ(grenades[0].count, 3);
    EXPECT_EQ(ammo(), 0);
    EXPECT_FALSE(cupShown()) << "the last grenade left the cup";
    Press();
    Run(1.5f);
    Release();
    EXPECT_EQ(grenades[0].count, 3) << "an empty launcher throws nothing";
    EXPECT_EQ(ammo(), 0);
    EXPECT_EQ(grenades[1].count, 3);
}

// Only Ann may relay Ann's shots: Bob's "ThrowBulletRPC" and "PushBulletRPC" on her view are
// refused on both peers and make nothing, while Ann's own relay makes one grenade on each.
TEST_F(Launchers, ANonOwnersRelayOfAShotOrThrowIsRefusedEverywhere) {
    ASSERT_NE(Equip<GrenadeGun>("GrenadeLauncher"), nullptr);
    const Vector3 muzzle = AnnAt + Vector3{0, 1.5f, 1};
    const std::uint64_t refused[2] = {a.net->refusedCalls(), b.net->refusedCalls()};
    w.In(b, [&] {
        netservice::NetworkView* v = annOnBob->photonView();
        v->RPC("ThrowBulletRPC", RpcTarget::All, muzzle, Vector3{}, 40.0f);
        v->RPC("PushBulletRPC", RpcTarget::All, muzzle, Vector3{}, 0.0f);
    });
    Run(0.5f);
    EXPECT_EQ(a.net->refusedCalls() - refused[0], 2u);
    EXPECT_EQ(b.net->refusedCalls() - refused[1], 2u) << "the sender's own delivery is refused too";
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(grenades[i].count, 0) << "peer " << i;
        EXPECT_EQ(w.In(*both[i], [] { return engine::FindObjectsOfType<BaseBulletScript>().size(); }), 0u) << "peer " << i;
    }
    w.In(a, [&] { ann->ThrowBulletForRPC(muzzle, Vector3{}, 40.0f); });
    Run(0.3f);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(grenades[i].count, 1) << "peer " << i;
    // And Bob's own motor never relays for a character that is not his.
    w.In(b, [&] { annOnBob->ThrowBulletForRPC(muzzle, Vector3{}, 40.0f); });
    Run(0.3f);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(grenades[i].count, 1) << "peer " << i;
}

// A carrier that notes what its gun relays.
struct Relay final : IShootable {
    struct Shot {
        Vector3 pos, rot;
    };
    std::vector<Shot> shots;
    void StartShoot(float) override {}
    void StopShooting() override {}
    void PushBulletForRPC(Vector3 pos, Vector3 rot, float) override { shots.push_back({pos, rot}); }
};

// The gun's own shot event, on the carrier's peer: one round and one relayed muzzle pose per
// event; pivot 0 each time, or the pivots in turn for a gun that fires by queue.
TEST(SyncShootGunEvent, EachShotEventRelaysOneMuzzlePoseAndSpendsOneRound) {
    gametest::TempProfile profile;
    auto world = gametest::MakeLocalWorld(profile.path);
    engine::WorldScope scope(*world);
    for (ShootType type : {ShootType::SingleOne, ShootType::ByQueue}) {
        SCOPED_TRACE(int(type));
        engine::GameObject* carrier = engine::GameObject::Create("Turret");
        carrier->AddComponent<netservice::NetworkView>();
        engine::GameObject* o = engine::GameObject::Create("Gun", carrier->transform());
        SyncShootGun* gun = o->AddComponent<SyncShootGun>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* m = engine::GameObject::Create("Muzzle", o->transform());
            m->transform()->SetPosition({float(i), 2, 5});
            m->transform()->SetRotation(engine::Quaternion::Euler(0, 10.0f * float(i), 0));
            gun->bulletPivots.emplace_back(m->transform());
        }
        gun->shootType = type;
        Relay relay;
        gun->shootRPCDelegate = &relay;
        gun->SetAmmo(10);
        for (int k = 0; k < 4; ++k) gun->PushBulletEvent();
        EXPECT_EQ(gun->ammo(), 6);
        ASSERT_EQ(relay.shots.size(), 4u);
        for (int k = 0; k < 4; ++k) {
            const int pivot = type == ShootType::ByQueue ? k % 3 : 0;
            EXPECT_FLOAT_EQ(relay.shots[k].pos.x, float(pivot)) << "shot " << k;
            EXPECT_NEAR(relay.shots[k].rot.y, 10.0f * float(pivot), 1e-3f) << "shot " << k;
        }
        engine::Destroy(carrier);
    }
}

}  // namespace
