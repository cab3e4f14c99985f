/*
 * Looks up a character's first-person pivot and spine bone by fixed paths below its object, giving
 * null when there is no character.
 */
#include "game/cameras/CharacterRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/character/CharacterReads.h"

namespace game {

engine::Transform* CharacterRig::FPSCameraPivot(const CharacterMotor* c) {
    return c ? character::ObjectOf(c)->transform()->Find(FPSCameraPivotPath) : nullptr;
}

engine::Transform* CharacterRig::SpineBone(const CharacterMotor* c) {
    return c ? character::ObjectOf(c)->transform()->Find(SpineBonePath) : nullptr;
}

}  // namespace game
