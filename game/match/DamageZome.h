// A kill zone placed in a map (lava, deep water): what we own that enters it dies, credited
// to nobody.
#pragma once
#include "engine/core/Behaviour.h"

namespace game {

class DamageZome : public engine::Behaviour {
    ENGINE_COMPONENT(DamageZome, engine::Behaviour)

    static constexpr float ZoneDamage = 10000;

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
