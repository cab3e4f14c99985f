// Where the cameras find things on a character: the first-person camera pivot (the current
// weapon's once guns carry one; until then the character's own at eye height) and the spine
// bone that bends with the view's pitch.
#pragma once

namespace engine {
class Transform;
}

namespace game {

class CharacterMotor;

struct CharacterRig {
    static constexpr const char* FPSCameraPivotPath = "FPSCameraRoot/FPSCameraPivot";
    static constexpr const char* SpineBonePath = "Model/Hips/Spine";

    static engine::Transform* FPSCameraPivot(const CharacterMotor* character);
    static engine::Transform* SpineBone(const CharacterMotor* character);
};

}  // namespace game
