// Every projectile: flies along its forward axis, lives `lifeTime`, and on the copy made on
// the shooter's peer (`isOriginal`) deals the damage. Collider projectiles hit by trigger
// contact; ray projectiles (GunBullet) decide their hit with one cast when the gun gives them
// their damage.
#pragma once
#include "game/data/GameEnums.h"
#include "game/weapons/PooledObject.h"

namespace engine {
class Collider;
}
namespace netservice {
class NetworkView;
}

namespace game {

class BaseBulletScript : public PooledObject {
    ENGINE_COMPONENT(BaseBulletScript, PooledObject)

    float speed = 100;  // units a second
    float damage = 5;
    int parentViewID = 0;  // the carrier that fired it
    BulletType type = BulletType::SmallBullet;
    bool isCollider = false;
    bool isOriginal = false;
    float lifeTime = 2;
    float lifeCounter = 0;
    int targetLayers = -1;  // layer mask of a gun bullet's ray; -1 every layer

    // The carrier's view, none once it is gone.
    netservice::NetworkView* ParentView() const;

    void OnSpawn() override;
    void Update() override;
    virtual void UpdatePosition();
    void OnTriggerEnter(engine::Collider* other) override;
    // The end of a collider projectile.
    virtual void ShowBulletBoom();
    virtual void RaycastForTarget() {}
    virtual void SetDamage(float val) { damage = val; }

protected:
    // One step of the life counter; true when the projectile was recycled by it.
    bool StepLife(float dt);
};

}  // namespace game
