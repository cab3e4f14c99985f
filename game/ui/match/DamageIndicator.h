// One of the indicators that point from the match screen's centre towards whoever hits us.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/Vector3.h"

namespace game {

// One indicator: whom it points at (followed while his view exists) and where he stood last.
class DamageIndicator : public engine::Behaviour {
    ENGINE_COMPONENT(DamageIndicator, engine::Behaviour)

    engine::Ref<engine::Transform> attacker;
    engine::Vector3 from;
    int attackerViewId = 0;
    float angle = 0;  // degrees from the screen's up towards its right
};

}  // namespace game
