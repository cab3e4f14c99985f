// Sits on the animated model and turns the clips' events into the character's actions: shots,
// melee hits, the grenade's release, the reload's sound and end.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

class CharacterMotor;
class BaseWeaponScript;

class AnimationsEventsHandler : public engine::Behaviour {
    ENGINE_COMPONENT(AnimationsEventsHandler, engine::Behaviour)

    engine::Ref<CharacterMotor> characterMotor;
    engine::Ref<engine::GameObject> grenade;  // the grenade held in the hand

    void ShootEvent();
    void MeleeAttackEvent();
    void TwrowGrenadeEvent();
    void TwrowGrenadeEventEnd();
    void ShootCycleEnded();
    void PlayReloadSound();
    void OnReloadFinished();
    void PlayShootSound() {}
    void HideCurrentGun() {}

private:
    BaseWeaponScript* Gun() const;
    void HideGrenade();
    void CallMotor(const char* method);
};

}  // namespace game
