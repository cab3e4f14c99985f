// The plain bottle: hurts what it strikes and breaks after a while.
#pragma once
#include "game/weapons/BaseGrenade.h"

namespace game {

class BotteBullet : public BaseGrenade {
    ENGINE_COMPONENT(BotteBullet, BaseGrenade)

    static constexpr float Life = 4.15f;

    void Start() override;
    void Throw(float strength) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
