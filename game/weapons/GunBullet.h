// The ordinary gun bullet: one line cast when the gun gives it its damage decides the hit;
// the visible bullet then flies there, and on arrival the original copy damages the receiver
// and every copy shows the impact (blood, sparks, a hole).
#pragma once
#include "engine/core/GameObject.h"
#include "engine/physics/RaycastHit.h"
#include "game/weapons/BaseBulletScript.h"

namespace engine {
class Collider;
class TrailRenderer;
}

namespace game {

class IDamageReciver;

class GunBullet : public BaseBulletScript {
    ENGINE_COMPONENT(GunBullet, BaseBulletScript)

    static constexpr float RayLength = 250;

    engine::Ref<engine::TrailRenderer> trail;
    bool showHole = false;
    bool showBloodFX = false;
    IDamageReciver* targetDamageReciver = nullptr;  // only while the impact is pending

    void OnSpawn() override;
    void Update() override;
    void SetDamage(float val) override;
    void RaycastForTarget() override;
    void OnRecycle() override;
    void ShowBulletBoom(const engine::RaycastHit& hitInfo, bool hole, bool blood);
    // The impact routine is waiting.
    bool impactPending() const { return impactPending_; }

private:
    // The impact: wait for the flight, hit, show, then one frame later back to the pool. Kept as
    // state rather than a routine so that a shot allocates nothing; recycling clears it.
    void StepImpact();
    engine::Ref<engine::Component> targetComponent_;  // tells whether the receiver still exists
    engine::RaycastHit pendingHit_;
    engine::Ref<engine::Collider> pendingCollider_;
    float impactAt_ = 0;
    bool pendingHole_ = false, pendingBlood_ = false;
    bool impactPending_ = false;
    bool recycleNextFrame_ = false;
};

}  // namespace game
