#include "game/ui/match/MiniMapWidget.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/cameras/MiniMapCamera.h"
#include "game/match/GameController.h"

namespace game {

ENGINE_REGISTER(MiniMapWidget) {
    t.Field("frame", &MiniMapWidget::frame);
    t.Field("nose", &MiniMapWidget::nose);
}

// The widget stays on while its frame comes and goes, so it lives on a parent or on the frame's
// own object, which is then never switched off: only its children are.
void MiniMapWidget::LateUpdate() {
    MiniMapCamera* m = MiniMapCamera::instance;
    const engine::Camera* cam = m ? m->GetComponent<engine::Camera>() : nullptr;
    const bool on = m && cam && m->enabled() && cam->enabled() && m->gameObject()->activeInHierarchy() && m->target;
    engine::GameObject* f = frame.get();
    if (!f) return;
    for (engine::Transform* child : f->transform()->children()) child->gameObject()->SetActive(on);
    if (!on) return;
    if (auto* r = f->GetComponent<engine::RectTransform>()) {
        r->anchorMin = {cam->rect.x, cam->rect.y};
        r->anchorMax = {cam->rect.x + cam->rect.width, cam->rect.y + cam->rect.height};
    }
    // The canvas draws nothing turned: the nose goes round the dot instead, to where he faces.
    if (engine::RectTransform* n = nose.get()) {
        const float yaw = m->target->eulerAngles().y * 3.14159265f / 180;
        n->anchoredPosition = {NoseRadius * std::sin(yaw), NoseRadius * std::cos(yaw)};
    }
}

}  // namespace game
