/*
 * Keeps the camera directly above its target after each frame's updates, and publishes itself
 * through a shared instance pointer.
 */
#include "game/cameras/MiniMapCamera.h"

#include "game/character/CharacterReads.h"
#include "game/match/GameController.h"

namespace game {

using engine::Vector3;

ENGINE_REGISTER(MiniMapCamera) {
    t.Field("target", &MiniMapCamera::target);
    t.Field("height", &MiniMapCamera::height).Range(0.1, 1000);
}

void MiniMapCamera::Awake() { instance = this; }

void MiniMapCamera::OnDestroy() {
    // Leaves the pointer alone if another camera has since taken it over.
    if (instance.get() == this) instance = nullptr;
}

// Decided once, before any player is picked up, so a target configured by then is never swapped
// for our character.
void MiniMapCamera::Start() { followsOurPlayer_ = !target; }

void MiniMapCamera::LateUpdate() {
    if (followsOurPlayer_ && !target)
        if (GameController* gc = GameController::instance; gc && gc->OurCharacter()) target = character::TransformOf(gc->OurCharacter());
    engine::Transform* t = target.get();
    if (!t) return;
    const Vector3 at = t->position();
    transform()->SetPosition(at + Vector3{0, height, 0});
    // Straight down, so the up of the picture must be named: the world's north (+z).
    transform()->LookAt(at, Vector3{0, 0, 1});
}

}  // namespace game
