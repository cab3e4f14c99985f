// Drives the character's animator from its state on every peer: walk blend from the walk
// input, the attack, reload and throw states, death and respawn, the menu pose.
#pragma once
#include <random>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"

namespace engine {
class Animator;
}

namespace game {

class CharacterMotor;
class PlayerWeaponManager;
class SpineRotation;

class CharacterAnimation : public engine::Behaviour {
    ENGINE_COMPONENT(CharacterAnimation, engine::Behaviour)

    engine::Ref<CharacterMotor> characterMotor;
    engine::Ref<engine::Animator> animator;
    engine::Ref<SpineRotation> spineBoneRot;
    float offsetY = 0.98f;  // the animated model's height above the character's origin while alive
    int deathAnimCount = 5;
    engine::Ref<engine::GameObject> grenade;  // the grenade held in the hand while throwing

    // "Speed_f" for a walk input: forward decides first, then strafe; no input stands.
    static float SpeedForInput(float x, float y);

    // When created: follows the weapon manager's switches.
    void Awake() override;
    // Before the first frame: the model goes up by offsetY; the spine is posed here only on copies.
    void Start() override;
    // Each frame: the walk blend.
    void Update() override;
    void OnDestroy() override;

    void Shoot();
    void UnShoot();
    void ShootCycleEnded();
    void OnDie();
    void OnRespawn();
    void ThrowGrenade();
    void EnterPauseMode();
    void ReloadR();  // remote call from the weapon, to all peers
    void OnWeaponSwitched();
    void SetGunIndex(float index);
    void SetSpeedK(float k);
    void PlayMenuState();
    void SetSpineEulers(engine::Vector3 e);
    bool IsInAttackMode() const;
    void Jump() {}
    void OnStartFlyingOnJetpack() {}
    void OnGround() {}

private:
    bool IsCopy() const;
    void Play(const char* state);
    void SetModelHeight(float y);
    PlayerWeaponManager* Weapons() const;

    engine::Ref<PlayerWeaponManager> subscribed_;
    engine::SubscriptionId switchSub_ = 0;
    std::mt19937 random_{std::random_device{}()};
};

}  // namespace game
