/*
 * Turns calls about shooting, reloading, throwing, dying and respawning into animator states and
 * parameters. The animator's "IsAttack" flag is the state they share: Shoot raises it, the ends of
 * an attack, a pause, death and respawn lower it, and the weapon manager reads it back through the
 * query that Awake hands over. A released trigger reaches UnShoot first, and what that leaves
 * running is ended by ShootCycleEnded. OnDie switches off the scripts that pose bones, and
 * OnRespawn has to undo this and the changed model height.
 */
#include "game/character/CharacterAnimation.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "game/character/BoneRotation.h"
#include "game/character/CharacterMotor.h"
#include "game/character/SpineRotation.h"
#include "game/data/StorageController.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "netservice/client/RpcRegistry.h"

namespace game {

ENGINE_REGISTER(CharacterAnimation) {
    t.Field("characterMotor", &CharacterAnimation::characterMotor);
    t.Field("animator", &CharacterAnimation::animator);
    t.Field("spineBoneRot", &CharacterAnimation::spineBoneRot);
    t.Field("offsetY", &CharacterAnimation::offsetY).Range(-10, 10);
    t.Field("deathAnimCount", &CharacterAnimation::deathAnimCount).Range(1, 100);
    t.Field("grenade", &CharacterAnimation::grenade);
}

// The weapon reloads on its owner's word only.
NETWORK_RPCS(CharacterAnimation) { t.Rpc("ReloadR", &CharacterAnimation::ReloadR, netservice::RpcCaller::Owner); }

// Only the signs count, not the sizes: (1, -0.2) gives 0 because y is looked at before x, and (0,
// 0) gives the middle value 0.5.
float CharacterAnimation::SpeedForInput(float x, float y) {
    if (y > 0) return 1;
    if (y < 0) return 0;
    if (x > 0) return 1;
    if (x < 0) return 0;
    return 0.5f;
}

void CharacterAnimation::Awake() {
    if (!characterMotor) characterMotor = GetComponent<CharacterMotor>();
    if (PlayerWeaponManager* w = GetComponent<PlayerWeaponManager>()) {
        // Kept so that OnDestroy unsubscribes from this very manager, whatever Weapons() answers
        // through the motor by then.
        subscribed_ = w;
        switchSub_ = w->WeaponSwitched.Subscribe(this, &CharacterAnimation::OnWeaponSwitched);
        // The clips raise the shots and the reload's end; the attack flag is the animator's.
        if (animator) {
            w->animationDriven = true;
            w->attackModeQuery = [this] { return IsInAttackMode(); };
        }
    }
}

void CharacterAnimation::OnDestroy() {
    if (subscribed_) subscribed_->WeaponSwitched.Unsubscribe(switchSub_);
}

void CharacterAnimation::Start() {
    SetModelHeight(offsetY);
    if (spineBoneRot) spineBoneRot->SetEnabled(IsCopy());
}

bool CharacterAnimation::IsCopy() const { return characterMotor && !characterMotor->IsMine(); }

PlayerWeaponManager* CharacterAnimation::Weapons() const {
    return characterMotor ? characterMotor->playerWeaponManager() : nullptr;
}

void CharacterAnimation::Play(const char* state) {
    if (animator) animator->Play(state);
}

void CharacterAnimation::SetModelHeight(float y) {
    if (!animator) return;
    engine::Transform* model = animator->transform();
    engine::Vector3 p = model->localPosition();
    model->SetLocalPosition({p.x, y, p.z});
}

void CharacterAnimation::Update() {
    if (!animator || !characterMotor) return;
    const engine::Vector2 d = characterMotor->moveNormalDir;
    animator->SetFloat("Speed_f", SpeedForInput(d.x, d.y));
}

void CharacterAnimation::Shoot() {
    Play("TopMovement.Attack");
    if (animator) animator->SetBool("IsAttack", true);
}

void CharacterAnimation::UnShoot() {
    PlayerWeaponManager* w = Weapons();
    BaseWeaponScript* gun = w ? w->currentWeapon() : nullptr;
    if (!gun || !animator) return;
    // During a reload only the flag drops; playing Idle here as well would cut the reload clip
    // short.
    if (gun->isReloading) {
        animator->SetBool("IsAttack", false);
    } else if (gun->isLoopShooting && !gun->hasShootCycle) {
        // A looping clip without a shoot cycle has no cycle end to wait for, so it is stopped at
        // once.
        Play("TopMovement.Idle");
        animator->SetBool("IsAttack", false);
    }
    // Otherwise the attack clip finishes its cycle and ShootCycleEnded decides.
}

// With autoshoot on and fire still held, the early return leaves the state and "IsAttack"
// untouched, so the attack goes on. In every other case one finished cycle returns the character
// to Idle.
void CharacterAnimation::ShootCycleEnded() {
    // Guns that fire while held loop a clip with no cycle end; a cycle end means one shot a press.
    if (StorageController::AutoshootEnabled() && characterMotor && characterMotor->isNowShooting) return;
    Play("TopMovement.Idle");
    if (animator) animator->SetBool("IsAttack", false);
}

void CharacterAnimation::ReloadR() {
    PlayerWeaponManager* w = Weapons();
    BaseWeaponScript* gun = w ? w->currentWeapon() : nullptr;
    // A raised attack flag outlives the reload only if the gun has continueSootAfterReload; with
    // no gun it drops. A flag that is already down stays down, so a reload never starts an attack.
    if (animator && animator->GetBool("IsAttack")) animator->SetBool("IsAttack", gun && gun->continueSootAfterReload);
    if (gun) gun->OnReload();
    Play("TopMovement.Reload");
    if (gun && animator) {
        // Read after Play, and used only if the layer really is in Reload. The gun is given the
        // clip's length divided by its speed: 2 seconds at speed 0.5 make 4. The floor of 0.01
        // keeps a speed of zero from dividing by zero.
        const engine::AnimatorStateInfo reload = animator->GetCurrentAnimatorStateInfo(animator->GetLayerIndex("TopMovement"));
        if (reload.IsName("Reload") && reload.length > 0) gun->EndReloadBy(reload.length / std::max(reload.speed, 0.01f));
    }
}

void CharacterAnimation::OnWeaponSwitched() {
    if (PlayerWeaponManager* w = Weapons(); w && animator) animator->SetFloat("WeaponIndex", w->WeaponIndexForAnimator());
}

void CharacterAnimation::SetGunIndex(float index) {
    if (animator) animator->SetFloat("WeaponIndex", index);
}

void CharacterAnimation::ThrowGrenade() {
    Play("GrenadeThrow");
    if (grenade) grenade->SetActive(true);
}

void CharacterAnimation::EnterPauseMode() {
    Play("TopMovement.Idle");
    if (animator) animator->SetBool("IsAttack", false);
}

void CharacterAnimation::OnDie() {
    if (animator) animator->SetBool("IsAttack", false);
    Play("Death.Death");
    // The model goes down to the character's origin for the death clips; OnRespawn lifts it back
    // to offsetY.
    SetModelHeight(0);
    if (animator) {
        animator->SetBool("Death_b", true);
        const int n = std::max(deathAnimCount, 1);
        // Both ends of the distribution are included, hence n - 1: a count of 5 draws 0 to 4. The
        // minimum of 1 above keeps the range valid when the count is 0 or less.
        animator->SetFloat("DeathAnimIndex", static_cast<float>(std::uniform_int_distribution<int>(0, n - 1)(random_)));
    }
    std::vector<BoneRotation*> bones;
    gameObject()->GetComponentsInChildren(bones, true);
    // BoneRotation writes its bone after the animator's step, so one left enabled would override
    // the death clip's pose.
    for (BoneRotation* b : bones) b->SetEnabled(false);
    std::vector<SpineRotation*> spines;
    gameObject()->GetComponentsInChildren(spines, true);
    for (SpineRotation* s : spines) s->SetEnabled(false);
}

void CharacterAnimation::OnRespawn() {
    SetModelHeight(offsetY);
    std::vector<BoneRotation*> bones;
    gameObject()->GetComponentsInChildren(bones, true);
    for (BoneRotation* b : bones) b->SetEnabled(true);
    // OnDie disabled the spines on every peer, but they come back only on copies, in line with
    // Start; the bones above come back everywhere.
    if (IsCopy()) {
        std::vector<SpineRotation*> spines;
        gameObject()->GetComponentsInChildren(spines, true);
        for (SpineRotation* s : spines) s->SetEnabled(true);
    }
    if (animator) {
        animator->SetBool("Death_b", false);
        animator->SetBool("IsAttack", false);
    }
    Play("Death.Alive");
}

void CharacterAnimation::SetSpeedK(float k) {
    if (animator) animator->speed = k;
}

void CharacterAnimation::PlayMenuState() { Play("MenuLayer.GuardWalk"); }

void CharacterAnimation::SetSpineEulers(engine::Vector3 e) {
    if (spineBoneRot) spineBoneRot->e = e;
}

bool CharacterAnimation::IsInAttackMode() const { return animator && animator->GetBool("IsAttack"); }

}  // namespace game
