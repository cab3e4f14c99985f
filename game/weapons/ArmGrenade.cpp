/*
 * The fuse is an Invoke timer, set by Start for a new grenade and by OnSpawn for one that has
 * already been through Start.
 */
#include "game/weapons/ArmGrenade.h"

namespace game {

using engine::Vector3;

ENGINE_REGISTER(ArmGrenade) {}

void ArmGrenade::Start() {
    fused_ = true;
    Invoke("Explode", lifeTime);
}

void ArmGrenade::OnSpawn() {
    BaseGrenade::OnSpawn();
    if (fused_) Invoke("Explode", lifeTime);
}

void ArmGrenade::Explode() {
    if (exploded_) return;
    exploded_ = true;
    CancelInvoke("Explode");
    ShowEffect(grenadeType);
    DamageInRadius();
    OnRecycle();
}

}  // namespace game
