// A prop that blows up when its hit points run out (barrels). Each peer counts the damage it
// dealt itself; the first peer to reach zero tells everyone, and each peer explodes once.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "game/weapons/IDamageReciver.h"

namespace game {

class ExplodableObject : public engine::Behaviour, public IDestroyable, public IDamageReciver {
    ENGINE_COMPONENT(ExplodableObject, engine::Behaviour)

    static constexpr float RemoveAfter = 2;  // the owner removes the wreck once the blast shows

    float hp = 40;

    void ApplyDamage(float val, int fromWhom) override;
    void ApplyHeal(float val) override { hp += val; }
    // Shots and blasts reach the prop through its colliders.
    void Damage(float val, int fromWhom) override { ApplyDamage(val, fromWhom); }
    void Heal(float val) override { ApplyHeal(val); }
    // Remote-call handler "Explode" (to all peers).
    void Explode();
    bool hasExploded() const { return exploded_; }
    engine::GameObject* explosion() const { return explosion_.get(); }

private:
    engine::Routine RemoveLater();
    bool exploded_ = false;
    engine::Ref<engine::GameObject> explosion_;
};

}  // namespace game
