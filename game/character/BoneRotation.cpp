/*
 * Overwrites one bone's rotation in LateUpdate, so the wanted angles replace the pose the animator
 * wrote earlier in the frame; without a bone it does nothing.
 */
#include "game/character/BoneRotation.h"

#include "engine/core/GameObject.h"

namespace game {

ENGINE_REGISTER(BoneRotation) {
    t.Field("bone", &BoneRotation::bone);
    t.Field("wantedRotation", &BoneRotation::wantedRotation);
    t.Field("isLocal", &BoneRotation::isLocal);
    t.Method("SetZAngle", &BoneRotation::SetZAngle);
}

void BoneRotation::LateUpdate() {
    if (!bone) return;
    if (isLocal) bone->SetLocalEulerAngles(wantedRotation);
    else bone->SetEulerAngles(wantedRotation);
}

}  // namespace game
