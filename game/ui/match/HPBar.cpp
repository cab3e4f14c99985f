/*
 * Turns a world-space bar to the camera's heading each frame, and measures the health line once at
 * the start.
 */
#include "game/ui/match/HPBar.h"

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/character/CharacterMotor.h"
#include "game/ui/match/RectWidth.h"

namespace game {

ENGINE_REGISTER(HPBar) {
    t.Field("playerName", &HPBar::playerName);
    t.Field("HPLine", &HPBar::HPLine);
    t.Field("teamName", &HPBar::teamName);
    t.Field("teamIcon", &HPBar::teamIcon);
    t.Field("characterMotor", &HPBar::characterMotor);
}

void HPBar::Start() { initWidth = WidthOf(HPLine.get()); }

void HPBar::Update() {
    engine::Camera* c = engine::Camera::main();
    if (!c) return;
    // Only the camera's yaw is copied, so the bar stays upright when the camera looks up or down.
    transform()->SetRotation(engine::Quaternion::Euler(0, c->transform()->eulerAngles().y, 0));
}

}  // namespace game
