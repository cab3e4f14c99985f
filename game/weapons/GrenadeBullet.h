// The launcher shell: flies a physics arc and bursts at its first collision.
#pragma once
#include "game/weapons/Missile.h"

namespace game {

class GrenadeBullet : public Missile {
    ENGINE_COMPONENT(GrenadeBullet, Missile)

    bool explodeOnContact = false;

    void OnSpawn() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider*) override {}
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
