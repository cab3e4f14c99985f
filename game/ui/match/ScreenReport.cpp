/*
 * Walks the canvas nodes of the match window once and writes what is active there as JSON. Each
 * node is tested separately for a Selectable and for a Text, so one object can appear under both
 * controls and texts. Paths are given relative to the window's object, and both kinds of entry
 * share the same flipped rectangle.
 */
#include "game/ui/match/ScreenReport.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/match/ActionControl.h"
#include "game/ui/match/GameWindow.h"

namespace game {

namespace {
// Names are put in front while climbing: a "Fire" under "Hud" under root gives "Hud/Fire". Root
// itself gives an empty path, and an object outside root gives its path from the topmost parent.
std::string PathBelow(const engine::GameObject* o, const engine::GameObject* root) {
    std::string path;
    for (; o && o != root; o = o->transform()->parent() ? o->transform()->parent()->gameObject() : nullptr)
        path = path.empty() ? o->name : o->name + "/" + path;
    return path;
}
}  // namespace

nlohmann::json MatchScreenReport() {
    GameWindow* window = GameWindow::instance;
    engine::Canvas* canvas = window ? window->GetComponent<engine::Canvas>() : nullptr;
    if (!canvas) return nullptr;
    const engine::Vector2 size = canvas->screenSize();
    nlohmann::json r;
    r["screen"] = {size.x, size.y};
    r["scale"] = canvas->scaleFactor();
    r["mainUI"] = window->MainUI && window->MainUI->activeInHierarchy();
    r["teamPanel"] = window->isTeamJoiningPanelShown();
    nlohmann::json controls = nlohmann::json::array(), texts = nlohmann::json::array();
    for (const engine::CanvasNode& n : canvas->nodes()) {
        if (!n.rect || !n.rect->gameObject()->activeInHierarchy()) continue;
        engine::GameObject* o = n.rect->gameObject();
        const engine::Rect& s = n.rect->screenRect();
        // Screen rectangles count y from the bottom, the report from the top. On a screen 1080
        // high, y 100 with height 50 ends at 150, so its top is reported as 930.
        const nlohmann::json box = {s.x, size.y - s.yMax(), s.width, s.height};
        if (auto* sel = o->GetComponent<engine::Selectable>()) {
            const auto* act = o->GetComponent<ActionControl>();
            controls.push_back({{"path", PathBelow(o, window->gameObject())},
                                {"rect", box},
                                {"interactable", sel->IsInteractable() && n.interactable},
                                {"alpha", n.alpha},
                                {"dimmed", act && !act->available()}});
        }
        // Labels that are empty or all but transparent are left out, whereas controls are listed
        // at any alpha and carry the value.
        if (auto* t = o->GetComponent<engine::Text>(); t && !t->text.empty() && n.alpha > 0.01f) {
            texts.push_back({{"path", PathBelow(o, window->gameObject())},
                             {"rect", box},
                             {"text", t->text},
                             {"pixelSize", t->fontSize * canvas->scaleFactor()}});
        }
    }
    r["controls"] = controls;
    r["texts"] = texts;
    return r;
}

}  // namespace game
