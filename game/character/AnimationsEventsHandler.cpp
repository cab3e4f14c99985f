/*
 * Receives the events of the animation clips and hands each to the part of the character that acts
 * on it. Shots go straight to the motor, melee and grenade events reach it by reflected method
 * name, the end of a shoot cycle goes to the CharacterAnimation on the motor's object, and reload
 * events go to the gun in hand. Links are checked on the way, so an event without a receiver does
 * nothing.
 */
#include "game/character/AnimationsEventsHandler.h"

#include "game/character/CharacterAnimation.h"
#include "game/character/CharacterMotor.h"
#include "game/weapons/PlayerWeaponManager.h"

namespace game {

// Reflection finds the handlers by these strings, so a renamed one, odd spelling included, is lost
// to whatever looks it up by name.
ENGINE_REGISTER(AnimationsEventsHandler) {
    t.Field("characterMotor", &AnimationsEventsHandler::characterMotor);
    t.Field("grenade", &AnimationsEventsHandler::grenade);
    t.Method("ShootEvent", &AnimationsEventsHandler::ShootEvent);
    t.Method("MeleeAttackEvent", &AnimationsEventsHandler::MeleeAttackEvent);
    t.Method("TwrowGrenadeEvent", &AnimationsEventsHandler::TwrowGrenadeEvent);
    t.Method("TwrowGrenadeEventEnd", &AnimationsEventsHandler::TwrowGrenadeEventEnd);
    t.Method("ShootCycleEnded", &AnimationsEventsHandler::ShootCycleEnded);
    t.Method("PlayReloadSound", &AnimationsEventsHandler::PlayReloadSound);
    t.Method("OnReloadFinished", &AnimationsEventsHandler::OnReloadFinished);
    t.Method("PlayShootSound", &AnimationsEventsHandler::PlayShootSound);
    t.Method("HideCurrentGun", &AnimationsEventsHandler::HideCurrentGun);
}

// Looked up afresh for each event, so after a weapon switch the new gun gets it; null without a
// motor, a weapon manager or a current weapon.
BaseWeaponScript* AnimationsEventsHandler::Gun() const {
    PlayerWeaponManager* w = characterMotor ? characterMotor->playerWeaponManager() : nullptr;
    return w ? w->currentWeapon() : nullptr;
}

void AnimationsEventsHandler::HideGrenade() {
    if (grenade) grenade->SetActive(false);
}

void AnimationsEventsHandler::ShootEvent() {
    if (characterMotor) characterMotor->PushBullet();
}

// The motor's melee and grenade actions are looked up by their reflected names, so the clip
// events reach whatever the motor offers without this file knowing the weapons.
void AnimationsEventsHandler::CallMotor(const char* method) {
    if (!characterMotor) return;
    // A name the motor does not register yields null and the event is dropped silently.
    if (const engine::MethodInfo* m = characterMotor->GetTypeInfo().FindMethod(method)) m->call(characterMotor.get(), {});
}

void AnimationsEventsHandler::MeleeAttackEvent() { CallMotor("ApplyMeleeAttack"); }

void AnimationsEventsHandler::TwrowGrenadeEvent() {
    // The grenade in the hand is hidden even when there is no motor to throw it.
    HideGrenade();
    CallMotor("ThrowGrenadeAnimEvent");
}

void AnimationsEventsHandler::TwrowGrenadeEventEnd() {
    HideGrenade();
    CallMotor("ThrowGrenadeAnimEventEnd");
}

void AnimationsEventsHandler::ShootCycleEnded() {
    if (characterMotor)
        if (auto* anim = characterMotor->GetComponent<CharacterAnimation>()) anim->ShootCycleEnded();
}

void AnimationsEventsHandler::PlayReloadSound() {
    if (BaseWeaponScript* gun = Gun()) gun->PlayReloadSound();
}

void AnimationsEventsHandler::OnReloadFinished() {
    if (BaseWeaponScript* gun = Gun()) gun->OnReloadFinished();
}

}  // namespace game
