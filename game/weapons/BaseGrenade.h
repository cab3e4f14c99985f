// Thrown and placed charges: hand and smoke grenades, mines, barrel bombs and bottles. Every
// peer runs its own copy; only one peer deals the damage (see DealsDamageHere).
#pragma once
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"
#include "game/data/GameEnums.h"
#include "game/weapons/PooledObject.h"

namespace engine {
class Collider;
class Rigidbody;
struct Collision;
}  // namespace engine
namespace netservice {
class NetworkView;
}

namespace game {

// Sandbox items that a barrel bomb sweeps away (the placed items implement it).
class IBombSweepable {
public:
    virtual ~IBombSweepable() = default;
    // Not selected for editing and, for a vehicle, not occupied.
    virtual bool CanBeSwept() const = 0;
};

// The view with this id: the network's, or in a world without one (previews, tests) the one
// among this world's objects.
netservice::NetworkView* FindViewById(int viewId);

class BaseGrenade : public PooledObject {
    ENGINE_COMPONENT(BaseGrenade, PooledObject)

    bool explodeOnContact = false;
    float damageRadius = 5;
    float damage = 40;  // each receiver in the radius; negative: no radius damage
    engine::Ref<netservice::NetworkView> parentView;
    float lifeTime = 2.6f;
    BulletType grenadeType = BulletType::Grenade;

    int attackerId() const;
    // The thrower's peer; without a thrower, the charge's own owner (the master for a scene
    // charge), or the master when the charge has no view at all.
    bool DealsDamageHere() const;
    bool exploded() const { return exploded_; }

    void Awake() override;
    void OnSpawn() override;
    void OnRecycle() override;
    void Start() override;
    virtual void Explode();
    virtual void DamageInRadius();
    virtual void Throw(float strength);
    void OnCollisionEnter(const engine::Collision& collision) override;
    // A thrown charge passes through its thrower (it leaves from inside the thrower's capsule).
    void IgnoreThrower();

protected:
    // Velocity along forward and a torque impulse.
    void Launch(float speed, engine::Vector3 torque);
    // The explosion effect of `kind` at the charge's position.
    void ShowEffect(BulletType kind);
    // Base collision rule: explode on contact, or on touching a player.
    bool ExplodesAt(const engine::Collision& collision) const;
    bool exploded_ = false;
    // A gun may set explodeOnContact on the grenade it throws; the next throw of the same
    // pooled grenade starts from the template's value again.
    bool templateExplodeOnContact_ = false;
};

}  // namespace game
