/*
 * Builds two JSON snapshots of the match screen from live UI objects, changing none of them.
 * MatchScreenReport walks the nodes of the game window's canvas and needs that canvas to exist.
 * CombatHudReport instead gathers from the window's chat lines, the game controller, the hit
 * marker, the damage widgets, the HUD manager and the vehicle info, and each source that is absent
 * leaves an empty list, a null or a default value. Both turn the engine's bottom-up y into
 * distances from the top of the screen.
 */
#include "game/ui/match/ScreenReport.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/platform/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/match/GameController.h"
#include "game/ui/match/DamageIndicator.h"
#include "game/ui/match/DamageFXWidget.h"
#include "game/ui/match/HUDInfo.h"
#include "game/ui/match/HUDManager.h"
#include "game/ui/match/HitMarker.h"
#include "game/ui/match/ActionControl.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/TeamSelectionPanel.h"
#include "game/ui/match/TeamJoiningPlayerRow.h"
#include "game/vehicles/Vehicle.h"

namespace game {

namespace {
// Walks up the parents and puts each name in front, leaving out the root: a label two levels under
// the window reads "Panel/Label". The root itself gives an empty path, and an object outside the
// root gets its path from the topmost parent.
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
    // The names the team panel lists under each team (kept after it closed).
    if (const TeamSelectionPanel* panel = window->teamSelectionPanel.get()) {
        // An unset list gives an empty array, not null, so both teams have an array whenever the
        // panel exists.
        auto names = [](const engine::RectTransform* list) {
            nlohmann::json out = nlohmann::json::array();
            if (!list) return out;
            // Rows already marked destroyed can still be among the children, so they are skipped
            // here.
            for (engine::Transform* t : list->transform()->children())
                if (!t->gameObject()->isDestroyed())
                    if (auto* row = t->GetComponent<TeamJoiningPlayerRow>(); row && row->playerName)
                        out.push_back(row->playerName->text);
            return out;
        };
        r["teamPanelRows"] = {{"TeamA", names(panel->TeamAPlayersScrollContent.get())},
                              {"TeamB", names(panel->TeamBPlayersScrollContent.get())}};
    }
    nlohmann::json controls = nlohmann::json::array(), texts = nlohmann::json::array();
    for (const engine::CanvasNode& n : canvas->nodes()) {
        // Nodes that are inactive, themselves or through a parent, are left out of both lists.
        if (!n.rect || !n.rect->gameObject()->activeInHierarchy()) continue;
        engine::GameObject* o = n.rect->gameObject();
        const engine::Rect& s = n.rect->screenRect();
        // The top edge is the screen height less yMax. On a screen 1080 high, a rectangle with y
        // 100 and height 50 has yMax 150, so its top is reported as 930.
        const nlohmann::json box = {s.x, size.y - s.yMax(), s.width, s.height};
        // Controls are listed even when fully transparent, with their alpha beside them. A control
        // counts as interactable only if both it and its canvas node say so, and dimmed can be
        // true only for an object with an ActionControl.
        if (auto* sel = o->GetComponent<engine::Selectable>()) {
            const auto* act = o->GetComponent<ActionControl>();
            controls.push_back({{"path", PathBelow(o, window->gameObject())},
                                {"rect", box},
                                {"interactable", sel->IsInteractable() && n.interactable},
                                {"alpha", n.alpha},
                                {"dimmed", act && !act->available()}});
        }
        // Not an else: an object that has both a control and a text goes into both lists. Empty
        // texts and those with an alpha of 0.01 or less are dropped, since nothing of them is to
        // be seen.
        if (auto* t = o->GetComponent<engine::Text>(); t && !t->text.empty() && n.alpha > 0.01f) {
            texts.push_back({{"path", PathBelow(o, window->gameObject())},
                             {"rect", box},
                             {"text", t->text},
                             {"font", t->font},
                             {"pixelSize", t->fontSize * canvas->scaleFactor()}});
        }
    }
    r["controls"] = controls;
    r["texts"] = texts;
    return r;
}

namespace {
// The rectangle as x, top, width and height, or null before the first layout, so a missing
// position can't be taken for one at 0, 0.
nlohmann::json Box(const engine::RectTransform* r, float screenHeight) {
    if (!r || !r->laidOut()) return nullptr;
    const engine::Rect& s = r->screenRect();
    return {s.x, screenHeight - s.yMax(), s.width, s.height};
}
}  // namespace

nlohmann::json CombatHudReport() {
    // The height comes from the screen and not from a canvas, so this report also works when there
    // is no game window.
    const float h = static_cast<float>(engine::Screen::height());
    nlohmann::json r;
    nlohmann::json feed = nlohmann::json::array();
    if (GameWindow* window = GameWindow::instance)
        for (const auto& slot : window->chatLines) {
            if (!slot || slot->text.empty()) continue;
            // The line is the text's parent object: its active state and rectangle are reported,
            // not those of the text alone. A text without a parent is reported as not shown, with
            // a null rectangle.
            engine::GameObject* line = slot->transform()->parent() ? slot->transform()->parent()->gameObject() : nullptr;
            // The same line twice: without its markup for comparing words, and raw for checking
            // colours and styles.
            feed.push_back({{"text", engine::StripRichText(slot->text)},
                            {"markup", slot->text},
                            {"shown", line && line->activeInHierarchy()},
                            {"rect", Box(line ? line->GetComponent<engine::RectTransform>() : nullptr, h)}});
        }
    r["killFeed"] = feed;
    nlohmann::json messages = nlohmann::json::array();
    if (GameController* gc = GameController::instance)
        for (const ChatMessage& m : gc->ChatMessages) messages.push_back({{"text", m.text}, {"timeLeft", m.time}});
    r["chatMessages"] = messages;
    const HitMarker* hit = HitMarker::instance;
    r["hitMarker"] = {{"shown", hit && hit->IsShown()}, {"hitsConfirmed", hit ? hit->hitsConfirmed : 0}};
    nlohmann::json indicators = nlohmann::json::array();
    for (DamageFXWidget* fx : engine::FindObjectsOfType<DamageFXWidget>())
        for (const auto& o : fx->FXList) {
            // Entries of FXList that are gone or carry no DamageIndicator are skipped.
            const DamageIndicator* ind = o ? o->GetComponent<DamageIndicator>() : nullptr;
            if (!ind) continue;
            const auto* rect = o->GetComponent<engine::RectTransform>();
            // Stays null until the indicator is laid out. Otherwise it is the middle of the
            // rectangle, with y flipped: at height 1080, a y of 100 and a rectangle 50 high give
            // 1080 - 125 = 955.
            nlohmann::json centre = nullptr;
            if (rect && rect->laidOut())
                centre = {rect->screenRect().x + rect->screenRect().width / 2,
                          h - (rect->screenRect().y + rect->screenRect().height / 2)};
            indicators.push_back({{"attackerViewId", ind->attackerViewId}, {"angle", ind->angle}, {"centre", centre},
                                  {"rect", Box(rect, h)}});
        }
    r["damageIndicators"] = indicators;
    nlohmann::json markers = nlohmann::json::array();
    engine::Camera* cam = engine::Camera::main();
    if (HUDManager* hud = HUDManager::instance)
        for (const auto& m : hud->huds) {
            if (!m) continue;
            // Null without a main camera or a target. Only y is flipped; z is kept as the camera
            // gives it.
            nlohmann::json head = nullptr;
            if (cam && m->target) {
                const engine::Vector3 p = cam->WorldToScreenPoint(m->target->position());
                head = {p.x, h - p.y, p.z};
            }
            // A marker with no player object behind it is reported as a vehicle's.
            markers.push_back({{"viewId", m->id},
                               {"vehicle", m->player.GetObject() == nullptr},
                               {"name", m->playerName ? m->playerName->text : ""},
                               {"shown", m->gameObject()->activeInHierarchy()},
                               {"rect", Box(m->GetComponent<engine::RectTransform>(), h)},
                               {"head", head}});
        }
    r["markers"] = markers;
    nlohmann::json vehicleHealth = nullptr;
    // Each HUDInfo found overwrites the one before, so the value is a single object, or null if
    // there is none.
    for (HUDInfo* info : engine::FindObjectsOfType<HUDInfo>()) {
        // The view is what appears and disappears where one is set; otherwise the component's own
        // object stands for it.
        const engine::GameObject* shown = info->view ? info->view.get() : info->gameObject();
        const auto* fill = info->armorCountImage ? info->armorCountImage->GetComponent<engine::RectTransform>() : nullptr;
        vehicleHealth = {{"shown", shown->activeInHierarchy()},
                         {"vehicle", info->car() ? info->car()->ViewId() : 0},
                         {"name", info->item_name ? info->item_name->text : ""},
                         {"fraction", info->fraction()},
                         {"fill", Box(fill, h)}};
    }
    r["vehicleHealth"] = vehicleHealth;
    return r;
}

}  // namespace game
