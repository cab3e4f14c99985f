// Charges, missiles, the explodable prop and melee weapons on the real templates, in a world
// with no network (every view is ours): fuses, who is hurt and how often, what passes through
// what, and what each explosion shows.
#include <gtest/gtest.h>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/GameController.h"
#include "game/weapons/BaseGrenade.h"
#include "game/weapons/ArmGrenade.h"
#include "game/weapons/GroundMine.h"
#include "game/weapons/BigBarrelBomb.h"
#include "game/weapons/MolotovBullet.h"
#include "game/weapons/BaseMeleeWeapon.h"
#include "game/weapons/Chainsaw.h"
#include "game/weapons/ExplodableObject.h"
#include "game/weapons/ExplosionEffect.h"
#include "game/weapons/IDamageReciver.h"
#include "game/weapons/Missile.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "game/weapons/WeaponsPoolManager.h"
#include "netservice/client/NetworkView.h"

using namespace game;
using engine::Quaternion;
using engine::Vector3;
using gametest::HitLog;

namespace {

// The step of every frame in these tests. Run turns seconds into a count of these, and the fuse
// check measures its tolerance in them.
constexpr float kFrame = 1.0f / 60;

// A thing with several body parts: each part's receiver passes the blow to the whole.
class Whole final : public engine::Behaviour, public IDestroyable {
    ENGINE_COMPONENT(Whole, engine::Behaviour)
public:
    // Counts calls, not damage, so one blast that reaches several parts shows whether the whole
    // was struck once or once for each part.
    int blows = 0;
    void ApplyDamage(float, int) override { ++blows; }
    void ApplyHeal(float) override {}
};
ENGINE_REGISTER(Whole) {}
class PartReceiver final : public engine::Behaviour, public IDamageReciver {
    ENGINE_COMPONENT(PartReceiver, engine::Behaviour)
public:
    // Hands the blow up to the nearest Whole above this part. If each of Body's three parts were
    // damaged separately, that count would read three.
    void Damage(float val, int from) override {
        if (auto* w = GetComponentInParent<Whole>()) w->ApplyDamage(val, from);
    }
    void Heal(float) override {}
};
ENGINE_REGISTER(PartReceiver) {}

// A sandbox item as the barrel bomb sees it.
class SweepItem final : public engine::Behaviour, public IBombSweepable {
    ENGINE_COMPONENT(SweepItem, engine::Behaviour)
public:
    bool selected = false, occupied = false;
    // Either flag alone is enough to keep the item. The barrel bomb test sets them one at a time
    // to prove both.
    bool CanBeSwept() const override { return !selected && !occupied; }
};
ENGINE_REGISTER(SweepItem) {}

struct ExplosivesFixture : ::testing::Test {
    // Members are built in this order and destroyed in reverse: the world needs the profile's
    // path, and the scope needs the world. Moving one of them breaks construction or teardown.
    gametest::TempProfile profile;
    std::unique_ptr<engine::World> world = gametest::MakeLocalWorld(profile.path);
    engine::WorldScope scope{*world};
    WeaponsPoolManager* pool = nullptr;

    // The controller and the pool template come first, then one frame is stepped before the pool
    // is read. Tests that shoot or look at effects depend on the pool having filled itself by
    // then.
    void SetUp() override {
        engine::GameObject::Create("GameController")->AddComponent<GameController>();
        ASSERT_NE(engine::Templates::Instantiate("Weapons/WeaponsPool"), nullptr);
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        // One unit thick and centred at y = -0.5, so the ground's surface lies at y = 0 and
        // heights in the tests are heights above ground.
        floor->AddComponent<engine::BoxCollider>()->size = {200, 1, 200};
        floor->transform()->SetPosition({0, -0.5f, 0});
        Frames(1);
        pool = WeaponsPoolManager::instance;
        ASSERT_TRUE(pool && pool->poolsMade());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
    // Adding 0.5 rounds to the nearest frame, since the division can land just below a whole
    // number. For example, 0.15 s gives 9 frames and 2.5 s gives 150.
    void Run(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
    // A cube `size` across at `at` with a receiver; a kinematic body if it must meet triggers.
    engine::GameObject* Target(Vector3 at, float size = 0.2f, const char* tag = "Untagged", bool body = false) {
        engine::GameObject* o = engine::GameObject::Create("Target");
        o->tag = tag;
        o->AddComponent<engine::BoxCollider>()->size = {size, size, size};
        if (body) o->AddComponent<engine::Rigidbody>()->isKinematic = true;
        o->transform()->SetPosition(at);
        // The log records each hit's amount, sender and time. Tests read it back through Log.
        o->AddComponent<HitLog>();
        return o;
    }
    static HitLog* Log(engine::GameObject* o) { return o->GetComponent<HitLog>(); }
    // A charge that did not come from a pool is removed when it goes off.
    static bool Exploded(const engine::Ref<BaseGrenade>& g) { return !g || g->exploded(); }
    // Three body parts around `at`, all inside any blast that reaches one.
    Whole* Body(Vector3 at) {
        engine::GameObject* root = engine::GameObject::Create("Body");
        root->transform()->SetPosition(at);
        Whole* w = root->AddComponent<Whole>();
        // Each part is its own object with its own collider and receiver, so a blast meets three
        // receivers that lead to one Whole.
        for (float y : {0.2f, 0.9f, 1.5f}) {
            engine::GameObject* part = engine::GameObject::Create("Part", root->transform());
            part->transform()->SetLocalPosition({0, y, 0});
            part->AddComponent<engine::BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
            part->AddComponent<PartReceiver>();
        }
        return w;
    }
    template <class T = BaseGrenade>
    T* Charge(const char* templ, Vector3 at) {
        // Gives null both when the template can't be made and when it lacks a T, so tests check
        // the result before they rely on its kind.
        engine::GameObject* o = engine::Templates::Instantiate(templ, at, Quaternion::identity());
        return o ? o->GetComponent<T>() : nullptr;
    }
    // The effect placed last, if it is of the template and showing.
    bool Showing(const char* name) const {
        // Matches part of the name, and sees just the latest effect: another one placed after the
        // explosion would hide it from this check.
        engine::GameObject* fx = pool->lastHitFX();
        return fx && fx->activeInHierarchy() && fx->name.find(name) != std::string::npos;
    }
};

TEST_F(ExplosivesFixture, AHandGrenadeGoesOffAfterItsFuseAndHurtsEveryReceiverWithinFiveUnitsOnce) {
    engine::GameObject* near = Target({1, 0.1f, 0});
    engine::GameObject* edge = Target({0, 0.1f, 4.8f});   // its near face at 4.7
    engine::GameObject* out = Target({0, 0.1f, -5.3f});   // its near face at 5.2
    // Two units away, so all three parts lie well inside the five-unit radius.
    Whole* body = Body({-2, 0, 0});
    const float created = engine::Time::time();
    engine::Ref<BaseGrenade> g = Charge("Weapons/HandGrenade", {0, 0.1f, 0});
    ASSERT_NE(dynamic_cast<ArmGrenade*>(g.get()), nullptr);
    EXPECT_FLOAT_EQ(g->lifeTime, 2.6f);
    // 150 frames, a tenth of a second short of the 2.6 s fuse. The loop below then steps singly,
    // so the blast is caught on its own frame.
    Run(2.5f);
    EXPECT_FALSE(Exploded(g));
    EXPECT_TRUE(Log(near)->hits.empty());
    while (!Exploded(g) && engine::Time::time() - created < 4) Frames(1);
    ASSERT_TRUE(Exploded(g));
    // The fuse can end only on a frame, hence the two frames of slack; the small extra absorbs
    // float error. The time comes from the victim's log, so it is the moment of damage that is
    // checked.
    EXPECT_NEAR(Log(near)->hits.at(0).at - created, 2.6f, 2 * kFrame + 1e-4f);
    // Another second passes before the hits are counted, so a repeated blow would show up as a
    // second entry.
    Run(1);
    for (engine::GameObject* o : {near, edge}) {
        ASSERT_EQ(Log(o)->hits.size(), 1u);
        EXPECT_FLOAT_EQ(Log(o)->hits[0].val, 40);
        EXPECT_EQ(Log(o)->hits[0].from, 0);  // nobody threw it
    }
    EXPECT_TRUE(Log(out)->hits.empty());
    EXPECT_EQ(body->blows, 1) << "three body parts in the blast, one blow";
    EXPECT_TRUE(Showing("Explosion"));
}

TEST_F(ExplosivesFixture, AGrenadeThatHitsAPlayerOnTheFlyGoesOffAtOnceAndPassesItsThrower) {
    // The thrower stands where the grenade leaves from; the player is three units ahead.
    engine::GameObject* thrower = engine::GameObject::Create("Thrower");
    // Two units high around y = 1, so it spans 0 to 2 and the grenade, leaving from y = 1.3,
    // starts inside this collider. Without the pass for its thrower it would burst at once.
    thrower->AddComponent<engine::BoxCollider>()->size = {0.8f, 2, 0.8f};
    thrower->tag = "Player";
    thrower->AddComponent<netservice::NetworkView>()->viewID = 1001;
    thrower->transform()->SetPosition({0, 1, 0});
    // The cube's near face is at z = 2.5, which a grenade at 13 units a second reaches in about
    // 0.19 s, far sooner than the fuse.
    engine::GameObject* player = Target({0, 1.3f, 3}, 1.0f, "Player");
    Frames(1);
    engine::Ref<BaseGrenade> g = Charge("Weapons/HandGrenade", {0, 1.3f, 0});
    // Set before the throw: this view is what the grenade knows its thrower by, and its 1001 is
    // the sender expected in the player's log.
    g->parentView = thrower->GetComponent<netservice::NetworkView>();
    const float thrownAt = engine::Time::time();
    g->Throw(13);
    Run(0.5f);
    ASSERT_TRUE(Exploded(g));
    ASSERT_EQ(Log(player)->hits.size(), 1u);
    EXPECT_LT(Log(player)->hits[0].at - thrownAt, 0.35f);  // three units at 13 a second
    EXPECT_EQ(Log(player)->hits[0].from, 1001);
    // This brings the time since the throw to 3.5 s, beyond the 2.6 s fuse, so a fuse still
    // running would have added a second hit.
    Run(3);
    EXPECT_EQ(Log(player)->hits.size(), 1u);  // the fuse was cancelled
}

TEST_F(ExplosivesFixture, ASmokeGrenadeShowsSmokeForSixSecondsAndHurtsNobody) {
    engine::GameObject* near = Target({1, 0.1f, 0});
    engine::Ref<BaseGrenade> g = Charge("Weapons/SmokeGrenade", {0, 0.1f, 0});
    // The smoke template carries a negative damage rather than zero. The empty log at the end
    // shows that it is not dealt out, nor turned into a hit.
    EXPECT_LT(g->damage, 0);
    Run(2.7f);
    ASSERT_TRUE(Exploded(g));
    ASSERT_TRUE(Showing("SmokeCloud"));
    // Kept because the pool's latest effect may change. The smoke is hidden when its time is up,
    // not destroyed, so the pointer can still be asked afterwards.
    engine::GameObject* smoke = pool->lastHitFX();
    Run(5.7f);
    EXPECT_TRUE(smoke->activeInHierarchy());
    Run(0.5f);
    EXPECT_FALSE(smoke->activeInHierarchy());
    EXPECT_TRUE(Log(near)->hits.empty());
}

TEST_F(ExplosivesFixture, ABarrelBombSweepsParkedItemsAndSparesSelectedAndOccupiedOnes) {
    struct Item {
        Vector3 at;
        // The first two are set on the item; gone is the outcome expected of it.
        bool selected, occupied, gone;
    };
    std::vector<Item> items = {{{3, 0.5f, 0}, false, false, true},
                               {{0, 0.5f, 4}, false, true, false},  // a car with a driver
                               {{-3, 0.5f, 0}, true, false, false},  // being edited
                               {{0, 0.5f, -9}, false, false, false}};  // out of reach
    // Refs, because a swept item is destroyed and must then read as null. The checks below go by
    // index, so the order must match items.
    std::vector<engine::Ref<engine::GameObject>> made;
    for (const Item& it : items) {
        engine::GameObject* o = Target(it.at, 1.0f);
        SweepItem* s = o->AddComponent<SweepItem>();
        s->selected = it.selected;
        s->occupied = it.occupied;
        made.emplace_back(o);
    }
    engine::Ref<BaseGrenade> bomb = Charge("Weapons/BigBarrelBomb", {0, 0.4f, 0});
    ASSERT_NE(dynamic_cast<BigBarrelBomb*>(bomb.get()), nullptr);
    // The bomb must still be whole at 3.1 s and gone by 3.4 s, which brackets its fuse between the
    // two.
    Run(3.1f);
    EXPECT_FALSE(Exploded(bomb));
    Run(0.3f);
    ASSERT_TRUE(Exploded(bomb));
    // Gives the destruction of swept items time to take effect before the Refs are read.
    Frames(2);
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(made[i].get() == nullptr, items[i].gone) << "item " << i;
    EXPECT_FLOAT_EQ(Log(made[1].get())->total(), 80);  // the spared car still takes the blast
}

TEST_F(ExplosivesFixture, AMolotovBottleBurstsAtItsFirstContactAndLeavesAFireBurning) {
    // It flies at 25 units a second whatever the throw's strength, into the wall ahead.
    engine::GameObject* near = Target({0, 1, 6}, 2);
    engine::Ref<BaseGrenade> bottle = Charge("Weapons/MolotovBottle", {0, 1.5f, 0});
    bottle->Throw(0);
    Run(0.15f);
    EXPECT_FALSE(Exploded(bottle));
    Run(0.2f);
    ASSERT_TRUE(Exploded(bottle));
    EXPECT_EQ(Log(near)->hits.size(), 1u);
    auto fires = engine::FindObjectsOfType<ExplosionEffect>();
    const auto burning = std::count_if(fires.begin(), fires.end(), [](ExplosionEffect* e) {
        return e->gameObject()->name.find("MolotovFire") != std::string::npos;
    });
    // Lists every effect found, so a wrong count tells in the failure message what was there
    // instead.
    std::string names;
    for (ExplosionEffect* e : fires) names += e->gameObject()->name + " ";
    EXPECT_EQ(burning, 1) << names;
    // The fire has already burned for a moment by now, so a full FireTime more, plus a margin, is
    // surely past its end.
    Run(MolotovBullet::FireTime + 0.2f);
    fires = engine::FindObjectsOfType<ExplosionEffect>();
    EXPECT_TRUE(std::none_of(fires.begin(), fires.end(), [](ExplosionEffect* e) {
        return e->gameObject()->name.find("MolotovFire") != std::string::npos;
    }));
}

// The shooter's vehicle: solid colliders, a trigger zone and a receiver of its own, with a
// wall beyond.
TEST_F(ExplosivesFixture, AMissilePassesItsOwnVehicleAndTriggersAndHurtsOnlyTheFirstOtherSolid) {
    engine::GameObject* car = engine::GameObject::Create("Car");
    car->AddComponent<netservice::NetworkView>()->viewID = 42;
    // The two-unit cubes span z from -1 to 1 and from 1.5 to 3.5. The missile starts inside the
    // first and has to cross the second.
    for (float z : {0.0f, 2.5f}) {
        engine::GameObject* part = Target({0, 1, z}, 2.0f);
        part->transform()->SetParent(car->transform());
    }
    engine::GameObject* zone = Target({0, 1, 7}, 2.0f);
    zone->GetComponent<engine::BoxCollider>()->isTrigger = true;
    // Its near face is at z = 13.5, where the explosion is expected below. The target behind it
    // begins at z = 17, close enough to show any splash.
    engine::GameObject* wall = Target({0, 1, 15}, 3.0f);
    engine::GameObject* behind = Target({0, 1, 18}, 2.0f);
    Frames(1);
    BaseBulletScript* m = pool->Shoot(BulletType::Missile1, {0, 1, 0}, Quaternion::identity(), 42, true);
    ASSERT_NE(dynamic_cast<Missile*>(m), nullptr);
    m->SetDamage(60);
    Run(1);
    // The missile goes back to the pool inactive instead of being destroyed, so m may still be
    // read here.
    EXPECT_FALSE(m->gameObject()->activeSelf());
    for (engine::Transform* part : car->transform()->children()) EXPECT_TRUE(Log(part->gameObject())->hits.empty());
    EXPECT_TRUE(Log(zone)->hits.empty());
    ASSERT_EQ(Log(wall)->hits.size(), 1u);
    EXPECT_FLOAT_EQ(Log(wall)->hits[0].val, 60);
    EXPECT_EQ(Log(wall)->hits[0].from, 42);
    EXPECT_TRUE(Log(behind)->hits.empty());  // no radius damage
    ASSERT_TRUE(Showing("Explosion"));
    EXPECT_NEAR(pool->lastHitFX()->transform()->position().z, 13.5f, 1.0f);

    // A shooter who has left: the missile still bursts and hurts nobody.
    engine::Destroy(car);
    // Lets the car's removal finish, so that no view 42 is left when the next missile is fired in
    // its name.
    Frames(1);
    m = pool->Shoot(BulletType::Missile1, {0, 1, 9}, Quaternion::identity(), 42, true);
    Run(1);
    EXPECT_FALSE(m->gameObject()->activeSelf());
    // Still the one hit from the first missile.
    EXPECT_EQ(Log(wall)->hits.size(), 1u);
}

// A mine goes off when a receiver steps into its trigger: what is in its radius is hurt, by
// the placer (the local player's view, taken before its first frame), and the mine is gone.
TEST_F(ExplosivesFixture, AMineGoesOffWhenAReceiverStepsOnItAndHurtsAsItsPlacer) {
    engine::GameObject* player = engine::GameObject::Create("Placer");
    player->AddComponent<netservice::NetworkView>()->viewID = 1001;
    player->AddComponent<PlayerWeaponManager>();
    // Far from the mine, so the placer can neither set it off nor be caught in it.
    player->transform()->SetPosition({20, 0, 20});
    engine::GameObject* bystander = Target({2, 0.5f, 0}, 0.5f);
    engine::Ref<BaseGrenade> mine = Charge("Weapons/GroundMine", {0, 0, 0});
    ASSERT_NE(dynamic_cast<GroundMine*>(mine.get()), nullptr);
    // The mine finds its placer during these frames; nothing in the test assigns parentView.
    Frames(2);
    EXPECT_EQ(mine->parentView.get(), player->GetComponent<netservice::NetworkView>());
    // The bystander stands two units off all this time, inside the blast radius but outside the
    // trigger, so being near is not enough to set the mine off.
    Run(5);
    EXPECT_FALSE(Exploded(mine)) << "no fuse";
    // The kinematic body is what lets the walker meet the trigger. It starts six units away, and
    // the mine must stay quiet until it is moved.
    engine::GameObject* walker = Target({0, 0.5f, 6}, 0.5f, "Untagged", true);
    Frames(2);
    EXPECT_FALSE(Exploded(mine));
    walker->transform()->SetPosition({0, 0.5f, 0.5f});
    Frames(3);
    ASSERT_TRUE(Exploded(mine));
    Frames(1);
    EXPECT_FALSE(mine) << "removed";
    for (engine::GameObject* o : {walker, bystander}) {
        ASSERT_EQ(Log(o)->hits.size(), 1u);
        EXPECT_FLOAT_EQ(Log(o)->hits[0].val, 60);
        EXPECT_EQ(Log(o)->hits[0].from, 1001);
    }
    EXPECT_TRUE(Showing("Explosion"));
}

TEST_F(ExplosivesFixture, AnExplodablePropGoesUpOnceWhenItsHitPointsRunOutAndIsRemovedAfterTwoSeconds) {
    engine::GameObject* o = engine::Templates::Instantiate("Props/ExplosiveBarrel", {0, 0, 5}, Quaternion::identity());
    ExplodableObject* barrel = o->GetComponent<ExplodableObject>();
    ASSERT_FLOAT_EQ(barrel->hp, 40);
    // Watches for the removal, after which o and barrel must not be used.
    engine::Ref<engine::GameObject> ref = o;
    // The hit points run 40, 1, 2, 1, 0: a blow of 39, a heal of 1, then two blows of 1. Only the
    // last one sets the barrel off.
    barrel->Damage(39, 7);
    EXPECT_FALSE(barrel->hasExploded());
    barrel->ApplyHeal(1);
    barrel->Damage(1, 7);
    EXPECT_FALSE(barrel->hasExploded());  // healed back to 40 before
    barrel->Damage(1, 7);
    ASSERT_TRUE(barrel->hasExploded());
    engine::Ref<engine::GameObject> blast = barrel->explosion();
    ASSERT_TRUE(blast);
    barrel->Explode();  // a late "Explode" from another peer
    barrel->Damage(50, 7);
    // The same object as before, and the count below finds a single effect in the world, so
    // neither the repeated call nor the extra damage made a second blast.
    EXPECT_EQ(barrel->explosion(), blast.get());
    Frames(1);
    EXPECT_EQ(engine::FindObjectsOfType<ExplosionEffect>().size(), 1u);
    // With the frame above this is about 1.92 s after the blast, and the next run takes it to
    // about 2.12 s, either side of the two-second removal.
    Run(1.9f);
    EXPECT_TRUE(ref);
    Run(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(ExplosivesFixture, AGrenadeBlastSetsOffABarrel) {
    engine::GameObject* o = engine::Templates::Instantiate("Props/ExplosiveBarrel", {0, 0, 3}, Quaternion::identity());
    ExplodableObject* barrel = o->GetComponent<ExplodableObject>();
    Charge("Weapons/HandGrenade", {0, 0.1f, 0});
    // Past the grenade's 2.6 s fuse but well within the two seconds an exploded barrel remains, so
    // the pointer is still good for the check.
    Run(2.8f);
    EXPECT_TRUE(barrel->hasExploded());
}

// The carrier: a view, its own body part (no view of its own) beside the weapon, and a target
// that steps in and out of the swing.
struct MeleeFixture : ExplosivesFixture {
    engine::GameObject* carrier = nullptr;
    engine::GameObject* ownPart = nullptr;
    engine::GameObject* target = nullptr;
    BaseMeleeWeapon* saw = nullptr;
    void SetUp() override {
        ExplosivesFixture::SetUp();
        carrier = engine::GameObject::Create("Carrier");
        carrier->AddComponent<netservice::NetworkView>()->viewID = 1001;
        carrier->transform()->SetPosition({0, 1, 0});
        ownPart = Target({0, 1, 0.5f}, 0.6f, "BodyPart", true);
        ownPart->transform()->SetParent(carrier->transform());
        // Made as a child of the carrier, whose view supplies the 1001 that hits are credited to.
        engine::GameObject* w = engine::Templates::Instantiate("Guns/Chainsaw", carrier->transform());
        ASSERT_NE(w, nullptr);
        saw = w->GetComponent<BaseMeleeWeapon>();
        ASSERT_NE(saw, nullptr);
        // Same size, tag and kind of body as ownPart and almost the same place. What sets it apart
        // is that it does not hang under the carrier, so that alone must decide who is hit.
        target = Target({0, 1, 0.4f}, 0.6f, "BodyPart", true);
        Frames(2);
    }
};

TEST_F(MeleeFixture, TheSwingHitsWhatEntersNeverItsCarrierAndHitsAgainAfterTheTargetStepsOutAndIn) {
    ASSERT_FALSE(saw->attackLive());
    EXPECT_EQ(saw->weaponClass, WeaponClass::Melee);
    Frames(5);
    EXPECT_TRUE(Log(target)->hits.empty()) << "no attack, no hit";
    saw->StartShooting();
    // The target was already within reach before the attack began, so the swing must also count
    // what is inside it at the start.
    Frames(3);
    ASSERT_EQ(Log(target)->hits.size(), 1u);
    EXPECT_FLOAT_EQ(Log(target)->hits[0].val, saw->damagePerHit);
    EXPECT_EQ(Log(target)->hits[0].from, 1001);
    EXPECT_TRUE(Log(ownPart)->hits.empty()) << "the carrier's own body part";
    Frames(30);
    EXPECT_EQ(Log(target)->hits.size(), 1u) << "staying in is one hit";
    // Moved well out of reach, with a few frames for the physics to notice the exit. Without them
    // the return would not count as a new entry.
    target->transform()->SetPosition({0, 1, 6});
    Frames(3);
    target->transform()->SetPosition({0, 1, 0.4f});
    Frames(3);
    EXPECT_EQ(Log(target)->hits.size(), 2u);
    // The same step out and in follows with the attack ended, so a count still at two shows that
    // entering alone does no harm.
    saw->StopShooting();
    target->transform()->SetPosition({0, 1, 6});
    Frames(3);
    target->transform()->SetPosition({0, 1, 0.4f});
    Frames(3);
    EXPECT_EQ(Log(target)->hits.size(), 2u) << "the swing is over";
    EXPECT_TRUE(Log(ownPart)->hits.empty());
}

}  // namespace
