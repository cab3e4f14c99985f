#include "game/ui/match/PlayerUIHUD.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/match/GameController.h"
#include "game/ui/match/RectWidth.h"

namespace game {

namespace {
void SetOn(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

ENGINE_REGISTER(PlayerUIHUD) {
    t.Field("playerName", &PlayerUIHUD::playerName);
    t.Field("hpLine", &PlayerUIHUD::hpLine);
    t.Field("rectTransform", &PlayerUIHUD::rectTransform);
}

// The marker moves its own rectangle: one taken from elsewhere (the canvas's) would leave it
// standing at its anchor in the corner.
void PlayerUIHUD::Awake() {
    if (!rectTransform || rectTransform->gameObject() != gameObject()) rectTransform = GetComponent<engine::RectTransform>();
}

void PlayerUIHUD::SetPlayerName(const std::string& name) {
    if (!playerName) return;
    // A name as typed: markup from another peer is drawn as its letters (EscapeRichText).
    playerName->text = engine::EscapeRichText(name);
}

void PlayerUIHUD::SetTeam(TeamID team) {
    GameController* gc = GameController::instance;
    const engine::Color c = gc ? gc->GetTeamColor(team) : engine::Color::white();
    if (playerName) playerName->color = c;
    if (hpLine) hpLine->color = c;
}

void PlayerUIHUD::UpdateHP_K(float k) {
    auto* r = hpLine ? hpLine->GetComponent<engine::RectTransform>() : nullptr;
    if (!r) return;
    r->anchoredPosition.x = -((1 - k) * WidthOf(r));
}

void PlayerUIHUD::ShowHPLine(bool show) {
    if (!hpLine) return;
    engine::Transform* parent = hpLine->transform()->parent();
    SetOn(parent ? parent->gameObject() : hpLine->gameObject(), show);
}

}  // namespace game
