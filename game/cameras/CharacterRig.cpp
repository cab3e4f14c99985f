/*
 * Looks up two child transforms by fixed paths under the character's own transform. Nothing is
 * cached, and a null character gives null.
 */
#include "game/cameras/CharacterRig.h"

#include "engine/core/Transform.h"
#include "game/character/CharacterMotor.h"

namespace game {

engine::Transform* CharacterRig::FPSCameraPivot(const CharacterMotor* character) {
    return character ? character->transform()->Find(FPSCameraPivotPath) : nullptr;
}

engine::Transform* CharacterRig::SpineBone(const CharacterMotor* character) {
    return character ? character->transform()->Find(SpineBonePath) : nullptr;
}

}  // namespace game
