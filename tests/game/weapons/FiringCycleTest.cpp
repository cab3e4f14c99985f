// The firing cycle and the weapon manager on our own character in an offline-style room (one
// peer): the real character, its animation (which raises the shots and the reload's end), the
// real guns and catalogue, the match screen's controls and the first-person camera.
#include <gtest/gtest.h>

#include <algorithm>

#include "../support/GameWorlds.h"
#include "apps/game/FrameSteps.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cameras/FPSCamera.h"
#include "game/character/CharacterAnimation.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterMotor.h"
#include "game/controls/GameInputController.h"
#include "game/data/DataModel.h"
#include "game/data/ShopItem.h"
#include "game/data/StorageController.h"
#include "game/match/GameController.h"
#include "game/ui/match/WeaponAmmoWidget.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/WeaponSelectionWidget.h"
#include "game/weapons/GunBullet.h"
#include "game/weapons/IDamageReciver.h"
#include "game/weapons/PlayerWeaponManager.h"

using namespace game;
using engine::Vector3;

namespace {

// Keeps the number of blows apart from their sum, so a test can tell one full blow from several
// small ones. The sender is ignored.
class CountingReceiver final : public engine::Behaviour, public IDamageReciver {
    ENGINE_COMPONENT(CountingReceiver, engine::Behaviour)
public:
    float total = 0;
    int hits = 0;
    void Damage(float val, int) override {
        total += val;
        ++hits;
    }
    void Heal(float) override {}
};
ENGINE_REGISTER(CountingReceiver) {}

struct CycleFixture : ::testing::Test {
    gametest::GameWorlds w;
    gametest::GamePeer* a = nullptr;
    // Optional because there is no world to enter until SetUp has added the peer. Once it is
    // filled, the tests can call object searches, Create and physics directly, without wrapping
    // each call in w.In.
    std::optional<engine::WorldScope> scope;
    CharacterMotor* me = nullptr;
    PlayerWeaponManager* weapons = nullptr;

    void SetUp() override {
        a = &w.AddPeer("Ann");
        w.EnterMatch(*a, "R", MapID::Farm, GameMode::PvP);
        // The character appears some time after the match is entered, so the world is stepped
        // until it exists. The scope isn't set yet, hence the lookup through w.In.
        ASSERT_TRUE(w.RunUntil([&] { return w.In(*a, [] { return GameController::instance && GameController::instance->OurPlayer; }); }));
        w.Run(0.5f);
        scope.emplace(*a->world);
        me = GameController::instance->OurPlayer.get();
        weapons = me->playerWeaponManager();
        ASSERT_TRUE(weapons && weapons->currentWeapon());
    }
    // Leaves the peer's world while the GameWorlds object that holds it still exists.
    void TearDown() override { scope.reset(); }
    // Selects by id and runs a tenth of a second before reading the gun, so the switch has time to
    // finish. The check is an EXPECT because gtest's ASSERT can't be used in a function that
    // returns a value; a failed switch is reported and the test goes on.
    BaseWeaponScript* Equip(const char* id) {
        weapons->SelectWeapon(std::string_view(id));
        w.Run(0.1f);
        BaseWeaponScript* gun = weapons->currentWeapon();
        EXPECT_TRUE(gun && gun->gunId() == id && gun->gameObject()->activeInHierarchy());
        return gun;
    }
    // Counts the bullets in the whole world and not those of one gun, so callers compare it with a
    // count taken before the shot.
    int ActiveBullets() const { return static_cast<int>(engine::FindObjectsOfType<GunBullet>().size()); }
    // Looks only at the "TopMovement" layer, since an animator plays a state on each layer and the
    // reload is looked for on this one.
    bool TopIs(const char* state) const {
        engine::Animator* an = me->characterAnimation->animator.get();
        return an->GetCurrentAnimatorStateInfo(an->GetLayerIndex("TopMovement")).IsName(state);
    }
};

TEST_F(CycleFixture, TheSkinsStoredGunIsEquippedFirstAndEveryOtherGunIsHidden) {
    EXPECT_EQ(weapons->currentWeapon()->gunId(), StorageController::GetPlayerSelectedGun(weapons->PlayerId()));
    EXPECT_EQ(weapons->GunCount(), 12);  // seven guns, two melee weapons and three launchers
    // An equality and not two separate checks: the gun in hand must be on, and a second visible
    // gun fails just as a hidden current one does.
    for (auto& g : weapons->BoughtWeapons)
        EXPECT_EQ(g->gameObject()->activeSelf(), g.get() == weapons->currentWeapon()) << g->gunId();
}

// One round left: it fires, the next shot event reloads, the reload's end refills the magazine
// and, with the trigger still held, shooting goes on.
TEST_F(CycleFixture, TheLastRoundFiresThenTheGunReloadsAndResumes) {
    BaseWeaponScript* gun = Equip("Rifle");
    // A precondition for the last step: without this flag a held trigger would not be expected to
    // go on after the reload.
    ASSERT_TRUE(gun->continueSootAfterReload);
    gun->SetAmmo(1);
    const int before = ActiveBullets();
    me->StartShoot();
    ASSERT_TRUE(w.RunUntil([&] { return gun->ammo() == 0; }, 1));
    EXPECT_EQ(ActiveBullets(), before + 1);
    ASSERT_TRUE(w.RunUntil([&] { return gun->isReloading; }, 1));
    // The magazine must stay empty while the reload runs; the rounds come at its end.
    EXPECT_EQ(gun->ammo(), 0);
    ASSERT_TRUE(w.RunUntil([&] { return !gun->isReloading; }, 5));
    // One round of slack, because the trigger is still held and a shot may already have gone when
    // the loop notices that the reload is over.
    EXPECT_GE(gun->ammo(), gun->MAX_AMMO - 1);
    w.Run(0.5f);
    // At least three rounds must be gone by now. With a magazine of 30 that means 27 or fewer,
    // which the slack allowed above can't explain.
    EXPECT_LT(gun->ammo(), gun->MAX_AMMO - 2) << "shooting resumes while the trigger is held";
    me->StopShooting();
}

TEST_F(CycleFixture, ReloadingAFullMagazineDoesNothing) {
    BaseWeaponScript* gun = Equip("Shotgun");
    ASSERT_EQ(gun->ammo(), gun->MAX_AMMO);
    gun->Reload();
    EXPECT_FALSE(gun->isReloading);
    // The animation gets time to change state, so a reload wrongly started would be seen on the
    // layer as well as in the flag.
    w.Run(0.2f);
    EXPECT_FALSE(TopIs("Reload"));
    EXPECT_EQ(gun->ammo(), gun->MAX_AMMO);
    // One round down, the same call reloads.
    gun->SetAmmo(gun->MAX_AMMO - 1);
    gun->Reload();
    EXPECT_TRUE(gun->isReloading);
    w.Run(0.1f);
    EXPECT_TRUE(TopIs("Reload"));
}

// The reload button on an empty pistol: its clip's end event refills it on the game clock. A clip
// cut off by another top state sends no end; the reload then ends after the clip's length.
TEST_F(CycleFixture, AReloadEndsOnItsClipOrAfterTheClipsLengthWhenTheClipIsCutOff) {
    for (const bool cutOff : {false, true}) {
        BaseWeaponScript* gun = Equip("Pistol");
        gun->SetAmmo(0);
        GameInputController::instance->ReloadBtnClick();
        ASSERT_TRUE(gun->isReloading);
        ASSERT_TRUE(w.RunUntil([&] { return TopIs("Reload"); }, 0.5f));
        engine::Animator* an = me->characterAnimation->animator.get();
        const float length = an->GetCurrentAnimatorStateInfo(an->GetLayerIndex("TopMovement")).length;
        ASSERT_GT(length, 0.5f);
        const float start = engine::Time::time();
        if (cutOff) {
            w.Run(0.3f);
            an->Play("TopMovement.Idle");  // the reload's clip will never reach its end event
        }
        ASSERT_TRUE(w.RunUntil([&] { return !gun->isReloading; }, 5)) << (cutOff ? "cut off" : "whole clip");
        const float took = engine::Time::time() - start;
        EXPECT_EQ(gun->ammo(), gun->MAX_AMMO);
        EXPECT_LE(took, length + 0.05f) << (cutOff ? "cut off" : "whole clip");
        if (cutOff) EXPECT_GE(took, length - 0.05f);
        else EXPECT_LT(took, length - 0.05f) << "the clip's own end event comes before its last frame";
    }
}

// A window without focus may be drawn only every two seconds: each of its frames still steps the
// game by the whole time it took (the game client's FrameSteps), so the reload's clip plays out
// and the pistol is full again after the first such frame, as the other peers' clocks say.
TEST_F(CycleFixture, AReloadEndsWhileTheWindowIsDrawnEveryTwoSeconds) {
    BaseWeaponScript* gun = Equip("Pistol");
    gun->SetAmmo(0);
    GameInputController::instance->ReloadBtnClick();
    ASSERT_TRUE(gun->isReloading);
    const float start = engine::Time::time();
    for (int frame = 0; frame < 2 && gun->isReloading; ++frame)
        for (float step : app::FrameSteps(2.0f)) w.Step(step);
    EXPECT_FALSE(gun->isReloading);
    EXPECT_EQ(gun->ammo(), gun->MAX_AMMO);
    EXPECT_NEAR(engine::Time::time() - start, 2.0f, 0.01f) << "one frame of two seconds is two seconds of game";
}

TEST_F(CycleFixture, ByQueueCyclesTheMuzzlesAndAllAtOneFiresThemAllForOneRound) {
    BaseWeaponScript* minigun = Equip("Minigun");
    ASSERT_EQ(minigun->shootType, ShootType::ByQueue);
    ASSERT_EQ(minigun->bulletPivots.size(), 3u);
    const int ammo = minigun->ammo();
    for (int shot = 0; shot < 5; ++shot) {
        // Called directly, without the animation that normally raises the shots, so each pass of
        // the loop is exactly one shot.
        minigun->PushBullet();
        // After a shot bulletPivot holds the muzzle just used. Five shots over three muzzles give
        // 0, 1, 2, 0, 1, which shows the wrap back to the first.
        EXPECT_EQ(minigun->bulletPivot.get(), minigun->bulletPivots[shot % 3].get()) << "shot " << shot;
    }
    EXPECT_EQ(minigun->ammo(), ammo - 5);

    BaseWeaponScript* shotgun = Equip("Shotgun");
    ASSERT_EQ(shotgun->shootType, ShootType::AllAtOne);
    const int pellets = static_cast<int>(shotgun->bulletPivots.size());
    ASSERT_EQ(pellets, 6);
    const int before = ActiveBullets();
    shotgun->PushBullet();
    // Six muzzles put six bullets into the world, yet the next check allows the magazine to lose
    // one round only.
    EXPECT_EQ(ActiveBullets(), before + pellets);
    EXPECT_EQ(shotgun->ammo(), shotgun->MAX_AMMO - 1);
}

TEST_F(CycleFixture, SpreadKeepsEveryBulletWithinHalfTheErrorDelta) {
    BaseWeaponScript* gun = Equip("Rifle");
    GunInfo* info = gun->gunInfo();
    ASSERT_NE(info, nullptr);
    // Kept so that the record can be put back at the end, as the test changes the gun's own data.
    const Vector3 saved = info->errorDelta;
    // A full width of 4 degrees in pitch and 6 in yaw, so a bullet may stray by 2 and 3 degrees to
    // either side.
    info->errorDelta = {4, 6, 0};
    // Far more than the 300 shots need, so the magazine never runs out during the loop.
    gun->SetAmmo(100000);
    float widestPitch = 0, widestYaw = 0;
    for (int i = 0; i < 300; ++i) {
        engine::Transform* pivot = gun->bulletPivots[0].get();
        // Set anew from the muzzle before each shot, which keeps the aim direction the same even
        // if the muzzle moves.
        weapons->bulletTargetPoint = pivot->position() + Vector3{10, 3, 40};
        gun->PushBullet();
        const Vector3 aim = engine::Quaternion::LookRotation(weapons->bulletTargetPoint - pivot->position()).eulerAngles();
        const Vector3 e = gun->currentBullet->transform()->eulerAngles();
        // The shortest way round is needed because angles wrap: 359 and 1 are 2 degrees apart,
        // while plain subtraction gives 358.
        const float dPitch = engine::Mathf::DeltaAngle(aim.x, e.x), dYaw = engine::Mathf::DeltaAngle(aim.y, e.y);
        ASSERT_LE(std::fabs(dPitch), 2.0f + 1e-3f);
        ASSERT_LE(std::fabs(dYaw), 3.0f + 1e-3f);
        widestPitch = std::max(widestPitch, std::fabs(dPitch));
        widestYaw = std::max(widestYaw, std::fabs(dYaw));
    }
    // The upper limits alone would pass with no spread at all. These lower ones require the 300
    // shots to use most of the range, 1.5 of 2 degrees and 2.2 of 3.
    EXPECT_GT(widestPitch, 1.5f);
    EXPECT_GT(widestYaw, 2.2f);
    info->errorDelta = saved;
}

TEST_F(CycleFixture, ASecondStartWithinTheShootDurationIsIgnored) {
    BaseWeaponScript* gun = Equip("Pistol");
    ASSERT_FLOAT_EQ(gun->shootDuration, 0.1f);
    me->StartShoot();
    ASSERT_TRUE(me->isNowShooting);
    // The trigger is released first, so the next start is a new press and can be refused only for
    // coming too soon.
    me->StopShooting();
    w.Run(0.05f);
    me->StartShoot();
    EXPECT_FALSE(me->isNowShooting);
    // Brings the time since the first start to 0.11 s, just over the 0.1 s limit, but only 0.06 s
    // since the refused one. A refused press therefore doesn't restart the wait.
    w.Run(0.06f);
    me->StartShoot();
    EXPECT_TRUE(me->isNowShooting);
    me->StopShooting();
}

TEST_F(CycleFixture, TheFlameBurnsOnlyTheFirstThingOnEachMuzzlesLine) {
    BaseWeaponScript* flame = Equip("FlameThrower");
    engine::Transform* muzzle = flame->bulletPivots[0].get();
    auto box = [&](float along) {
        engine::GameObject* o = engine::GameObject::Create("Barrel");
        o->AddComponent<engine::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
        o->transform()->SetPosition(muzzle->position() + muzzle->forward() * along);
        return o->AddComponent<CountingReceiver>();
    };
    CountingReceiver* first = box(1.5f);
    CountingReceiver* behind = box(3.0f);
    // Into the physics world now: a frame of 1/60 s need not hold a fixed step.
    engine::Physics::SyncTransforms();
    weapons->bulletTargetPoint = muzzle->position() + muzzle->forward() * 10;
    const int ammo = flame->ammo();
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(muzzle->position(), muzzle->forward(), hit, 5));
    EXPECT_EQ(hit.collider->gameObject(), first->gameObject()) << hit.collider->gameObject()->name << " at " << hit.distance;
    flame->PushBullet();
    EXPECT_EQ(first->hits, 1);
    EXPECT_FLOAT_EQ(first->total, flame->damage());
    EXPECT_EQ(behind->hits, 0);
    EXPECT_EQ(flame->ammo(), ammo);  // a flame spends nothing
}

TEST_F(CycleFixture, EveryCatalogueGunReadsLevelOneOfNFromItsFirstRecord) {
    ASSERT_FALSE(DataModel::instance->gunInfos.empty());
    for (auto& r : DataModel::instance->gunInfos) {
        const GunInfo& g = r->gunInfo;
        ASSERT_FALSE(g.gunParams.empty()) << g.gunId;
        // Levels are counted from zero inside the record, so the first one, shown as level 1, is
        // stored as 0.
        EXPECT_EQ(g.currentLevel() + 1, 1) << g.gunId;
        EXPECT_EQ(g.maxUpgradeLevel(), static_cast<int>(g.gunParams.size())) << g.gunId;
        EXPECT_FLOAT_EQ(g.damage(), g.gunParams[0].damage) << g.gunId;
    }
    // Every gun the characters hold has its record, and the record gives the projectile.
    for (auto& gun : weapons->BoughtWeapons) {
        GunInfo* info = gun->gunInfo();
        ASSERT_NE(info, nullptr) << gun->gunId();
        // The gun's projectile type has to agree with its record, since both the gun and the
        // catalogue carry one.
        EXPECT_EQ(gun->bulletType, info->bulletType);
        EXPECT_GT(gun->damage(), 0) << gun->gunId();
    }
}

TEST_F(CycleFixture, TheNextWeaponWrapsAndStepsOverGunsThatAreNotBought) {
    // Finds a gun's place in the full list by its id. It gives -1 when the id is not there, so it
    // may be used as a subscript only for guns known to be held.
    auto index = [&](const char* id) {
        for (int i = 0; i < weapons->GunCount(); ++i)
            if (weapons->BoughtWeapons[i]->gunId() == id) return i;
        return -1;
    };
    Equip("Pistol");
    ASSERT_EQ(weapons->CurrentWeaponIndex, 0);
    // A fresh profile owns the free guns only: Pistol, Rifle, Shotgun, Sniper.
    ASSERT_FALSE(PlayerWeaponManager::Owned(weapons->BoughtWeapons.back().get()));
    // Stepping back from index 0 wraps to the end of the twelve guns and passes over those not
    // owned, down to the Sniper at 3.
    me->SelectNextWeapon(-1);
    w.Run(0.1f);
    EXPECT_EQ(weapons->currentWeapon()->gunId(), "Sniper");
    me->SelectNextWeapon(+1);
    w.Run(0.1f);
    EXPECT_EQ(weapons->CurrentWeaponIndex, 0);
    // Buying a gun in the middle of the unowned stretch moves the stopping point: the same step
    // back from 0 now ends here, and the step forward must cross the remaining unowned guns to
    // reach 0.
    weapons->BoughtWeapons[index("Blaster")]->GetComponent<ShopItem>()->SetIsBought(true);
    me->SelectNextWeapon(-1);
    w.Run(0.1f);
    EXPECT_EQ(weapons->currentWeapon()->gunId(), "Blaster");
    EXPECT_EQ(weapons->CurrentWeaponIndex, index("Blaster"));  // the last owned, past the melee weapons
    me->SelectNextWeapon(+1);
    w.Run(0.1f);
    EXPECT_EQ(weapons->CurrentWeaponIndex, 0);
}

TEST_F(CycleFixture, TheStoredChoiceFallsBackToTheFirstOwnedGunWhenItNamesNone) {
    const std::string skin = weapons->PlayerId();
    // Take the free pistol out of the owned guns: the first owned one is then the rifle.
    ShopItem* pistol = weapons->BoughtWeapons[0]->GetComponent<ShopItem>();
    // Both marks are cleared, as a free gun counts as owned without having been bought.
    pistol->isFreeGood = false;
    pistol->SetIsBought(false);
    struct Case {
        const char* stored;
        const char* selected;
    };
    for (Case c : {Case{"", "Pistol"}, Case{"NoSuchGun", "Rifle"}, Case{"Shotgun", "Shotgun"}}) {
        StorageController::SetPlayerSelectedGun(skin, c.stored);
        EXPECT_EQ(weapons->SelectedGunId(), c.selected) << "stored '" << c.stored << "'";
        // Asking for the selection also stores it. After "NoSuchGun" the profile holds "Rifle", so
        // the bad id is gone for the next reader.
        EXPECT_EQ(StorageController::GetPlayerSelectedGun(skin), c.selected);
    }
}

// The picker lists the owned guns only and switches by the index in the full list; its list is
// built at the first opening and kept.
TEST_F(CycleFixture, TheWeaponPickerListsOnlyBoughtGunsAndPassesTheirFullIndex) {
    auto* picker = WeaponSelectionWidget::instance.get();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->scroll && picker->ammoCountLabel && picker->weaponIcon);
    // Writes the entries as "id@index", so one comparison covers which guns are listed, their
    // order and the index each would select.
    auto ids = [&] {
        std::string out;
        for (const auto& e : WeaponSelectionWidget::Entries(*weapons)) out += e.gunId + "@" + std::to_string(e.index) + " ";
        return out;
    };
    EXPECT_EQ(ids(), "Pistol@0 Rifle@1 Shotgun@2 Sniper@3 ");
    weapons->BoughtWeapons[6]->GetComponent<ShopItem>()->SetIsBought(true);  // the blaster, last in the list
    EXPECT_EQ(ids(), "Pistol@0 Rifle@1 Shotgun@2 Sniper@3 Blaster@6 ");
    EXPECT_TRUE(picker->btns.empty()) << "built at the first opening, not before";
    picker->OnClickMe();
    // The position in the list and the index in the full list part ways here: the fifth button, at
    // position 4, selects gun 6.
    EXPECT_EQ(picker->buttonIndices(), (std::vector<int>{0, 1, 2, 3, 6}));
    ASSERT_EQ(picker->btns.size(), 5u);
    EXPECT_TRUE(picker->scroll->activeSelf());
    picker->btns[4]->Press();
    w.Run(0.1f);
    EXPECT_EQ(weapons->currentWeapon()->gunId(), "Blaster");
    EXPECT_EQ(weapons->CurrentWeaponIndex, 6);
    EXPECT_FALSE(picker->scroll->activeSelf()) << "a pick closes the list";
    EXPECT_TRUE(picker->weaponIcon->gameObject()->activeSelf());
    // Pick takes a position among the buttons. Five buttons mean 0 to 4, so 5 is refused and the
    // gun in hand stays.
    EXPECT_FALSE(picker->Pick(5));
    ASSERT_TRUE(picker->Pick(1));  // the number key 2
    w.Run(0.1f);
    EXPECT_EQ(weapons->currentWeapon()->gunId(), "Rifle");
    // The gun in hand is marked by the colour tag around its text. The number shown is the
    // button's position plus one, which matches the key that picks it.
    EXPECT_EQ(picker->btns[1]->GetComponentInChildren<engine::Text>(true)->text, "<color=#FFE08A>2  Assault rifle</color>");
    ASSERT_TRUE(picker->Pick(4));
    w.Run(0.1f);
    EXPECT_EQ(picker->btns[4]->GetComponentInChildren<engine::Text>(true)->text, "<color=#FFE08A>5  Blaster</color>");
    // The mark has moved on with the pick: the rifle's line is plain again, with no colour tag
    // left.
    EXPECT_EQ(picker->btns[1]->GetComponentInChildren<engine::Text>(true)->text, "2  Assault rifle");
    // Kept for the scene: a gun bought now is not listed.
    weapons->BoughtWeapons[4]->GetComponent<ShopItem>()->SetIsBought(true);
    picker->CloseWidget();
    picker->OnClickMe();
    // Six guns are owned by now, but reopening shows the same five buttons.
    EXPECT_EQ(picker->btns.size(), 5u);
}

// Opening hides the picker's own button and shows the list; closing does the reverse and
// brings back the magazine label.
TEST_F(CycleFixture, TheWeaponPickerOpensAndCloses) {
    auto* picker = WeaponSelectionWidget::instance.get();
    ASSERT_TRUE(picker && picker->scroll && picker->ammoCountLabel && picker->weaponIcon);
    // The button's picture is a component on the picker's own object. Switching off just that
    // image hides it while the picker stays active and able to close itself.
    auto* own = picker->GetComponent<engine::Image>();
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(picker->scroll->activeSelf());
    picker->OnClickMe();
    EXPECT_TRUE(picker->scroll->activeInHierarchy());
    EXPECT_FALSE(own->enabled());
    EXPECT_FALSE(picker->weaponIcon->gameObject()->activeSelf());
    // Hidden by hand so that the last check proves closing brings the label back, and not merely
    // that it was never touched.
    picker->ammoCountLabel->gameObject()->SetActive(false);
    picker->CloseWidget();
    EXPECT_FALSE(picker->scroll->activeSelf());
    EXPECT_TRUE(own->enabled());
    EXPECT_TRUE(picker->weaponIcon->gameObject()->activeSelf());
    EXPECT_TRUE(picker->ammoCountLabel->gameObject()->activeSelf());
}

// The gun in hand names itself on the picker's button and writes its rounds there.
TEST_F(CycleFixture, TheWeaponPickerShowsTheGunInHandAndItsRounds) {
    auto* picker = WeaponSelectionWidget::instance.get();
    ASSERT_TRUE(picker && picker->ammoCountLabel && picker->weaponTitle);
    // Writes a number that has nothing to do with a magazine, so the check after the switch shows
    // that the new gun replaced it with its own count.
    picker->SetAmmoCount(17);
    EXPECT_EQ(picker->ammoCountLabel->text, "17");
    BaseWeaponScript* shotgun = Equip("Shotgun");
    EXPECT_EQ(picker->weaponTitle->text, shotgun->gunInfo()->gunTitle);
    EXPECT_EQ(picker->ammoCountLabel->text, std::to_string(shotgun->ammo()));
    me->StartShoot();
    // Waits for a real shot from the held trigger, up to two seconds, because the animation
    // decides when the round leaves.
    ASSERT_TRUE(w.RunUntil([&] { return shotgun->ammo() < shotgun->MAX_AMMO; }, 2));
    me->StopShooting();
    w.Run(0.1f);
    EXPECT_EQ(picker->ammoCountLabel->text, std::to_string(std::max(0, shotgun->ammo())));
}

// The match screen's next button steps the local player to his next owned gun.
TEST_F(CycleFixture, TheNextWeaponButtonStepsToTheNextOwnedGun) {
    // The button is found by its path in the match screen and pressed, so the wiring from button
    // to player is tested along with the step itself.
    engine::GameObject* next = engine::GameObject::Find("MatchScreen/MainUI/PlayerControls/NextWeaponButton");
    ASSERT_NE(next, nullptr);
    auto* button = next->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    Equip("Shotgun");
    button->Press();
    w.Run(0.1f);
    EXPECT_EQ(weapons->currentWeapon()->gunId(), "Sniper");
    // The same step in the other direction, called on the window directly: from the Sniper back to
    // the Shotgun.
    GameWindow::instance.get()->OnNextWeapon(-1);
    w.Run(0.1f);
    EXPECT_EQ(weapons->currentWeapon()->gunId(), "Shotgun");
}

// The gun in hand sets how the fire button fires, whether the zoom is offered, what the
// magazine label reads and where the first-person view holds it (its own pose in the camera's
// space); the gun put away goes back to the hand's rest pose.
TEST_F(CycleFixture, TheGunInHandSetsTheButtonTheZoomTheLabelAndItsPlaceInTheView) {
    GameInputController* input = GameInputController::instance;
    FPSCamera* fps = FPSCamera::instance;
    ASSERT_TRUE(input && fps && fps->enabled());
    auto* label = engine::FindObjectOfType<WeaponAmmoWidget>();
    ASSERT_TRUE(label && label->ammoText);

    Vector3 sniperRest;
    for (auto& g : weapons->BoughtWeapons)
        if (g->gunId() == "Sniper") sniperRest = g->transform()->localPosition();  // in the hand, never held yet
    BaseWeaponScript* sniper = Equip("Sniper");
    EXPECT_GT(Vector3::Distance(sniper->transform()->localPosition(), sniperRest), 0.05f) << "held in the view";
    EXPECT_EQ(input->shootBtnMode, ShootBtnMode::ShootOnUp);
    EXPECT_TRUE(input->sniperModeBtn->activeSelf());
    fps->EnterSniperMode();
    EXPECT_TRUE(fps->isInSniperMode);
    EXPECT_EQ(label->ammoText->text, "5 / 5");
    w.Step();
    auto heldAtPose = [&](BaseWeaponScript* gun) {
        ASSERT_TRUE(gun->hasFpsViewPose) << gun->gunId();
        const engine::Transform* view = fps->transform();
        EXPECT_LT(Vector3::Distance(gun->transform()->position(), view->position() + view->rotation() * gun->fpsViewPosition),
                  1e-3f)
            << gun->gunId();
        const Vector3 ahead = view->InverseTransformPoint(gun->transform()->position());
        EXPECT_GT(ahead.z, 0.3f) << gun->gunId() << " sits ahead of the eye";
        EXPECT_GT(ahead.x, 0.0f) << gun->gunId() << " on the right";
        EXPECT_LT(ahead.y, 0.0f) << gun->gunId() << " below the crosshair";
    };
    heldAtPose(sniper);

    BaseWeaponScript* rifle = Equip("Rifle");
    EXPECT_EQ(input->shootBtnMode, ShootBtnMode::ShootOnDown);
    EXPECT_FALSE(input->sniperModeBtn->activeSelf());
    EXPECT_FALSE(fps->isInSniperMode) << "no zoom without a scope";
    fps->EnterSniperMode();
    EXPECT_FALSE(fps->isInSniperMode);
    EXPECT_EQ(label->ammoText->text, "30 / 30");
    rifle->PushBullet();
    EXPECT_EQ(label->ammoText->text, "29 / 30");
    w.Step();
    heldAtPose(rifle);
    EXPECT_LT(Vector3::Distance(sniper->transform()->localPosition(), sniperRest), 1e-4f) << "the sniper back in the hand";
    // The aim point the camera found is where the guns fire.
    EXPECT_EQ(weapons->bulletTargetPoint, fps->bulletTargetPoint);

    // Killed (a hazard's blow, no attacker), the body keeps its gun in its hand, not in the view.
    const Vector3 rifleHeld = rifle->transform()->localPosition();
    me->GetComponent<CharacterDamage>()->ApplyDamage(200, 0);
    ASSERT_TRUE(w.RunUntil([&] { return !me->IsAlive(); }, 2));
    w.Step();
    ASSERT_TRUE(rifle->gameObject()->activeInHierarchy()) << "the dead body's gun is hidden";
    const engine::Transform* view = fps->transform();
    EXPECT_GT(Vector3::Distance(rifle->transform()->position(), view->position() + view->rotation() * rifle->fpsViewPosition),
              0.05f)
        << "still held in the view";
    EXPECT_GT(Vector3::Distance(rifle->transform()->localPosition(), rifleHeld), 0.05f) << "not back in the hand";
}

}  // namespace
