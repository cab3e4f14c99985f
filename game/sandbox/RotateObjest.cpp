/*
 * Scaling the angles by the frame's time keeps the turn rate the same at any frame rate.
 */
#include "game/sandbox/RotateObjest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

ENGINE_REGISTER(RotateObjest) { t.Field("angles", &RotateObjest::angles); }

void RotateObjest::Update() { transform()->Rotate(angles * engine::Time::deltaTime(), engine::Space::Self); }

}  // namespace game
