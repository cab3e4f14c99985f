// The character's flat shadow: each frame it lies on the ground below the character where the
// camera can see it, turned to the ground's slope. Copies, riders and weak devices have none.
#pragma once
#include "engine/core/Behaviour.h"

namespace game {

class CharacterMotor;

class BlobShadow : public engine::Behaviour {
    ENGINE_COMPONENT(BlobShadow, engine::Behaviour)

    static constexpr float MaxDepth = 26.0f;
    static constexpr float CastFrom = 0.1f;   // above the character's origin
    static constexpr float CastDepth = 10.0f; // below it
    static constexpr float Lift = 0.02f;      // off the ground along its normal

    // When created: the motor beside it.
    void Awake() override;
    // After all frame updates: placed under the character.
    void LateUpdate() override;

private:
    engine::Ref<CharacterMotor> motor_;
};

}  // namespace game
