#include "game/ui/match/PlayersRowItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace game {

ENGINE_REGISTER(PlayersRowItem) {
    t.Field("playerName", &PlayersRowItem::playerName);
    t.Field("score", &PlayersRowItem::score);
    t.Field("highlightColor", &PlayersRowItem::highlightColor);
}

void PlayersRowItem::SetPlayerName(const std::string& name) {
    if (!playerName) return;
    // A name as typed: markup from another peer is drawn as its letters (EscapeRichText).
    playerName->text = engine::EscapeRichText(name);
}

void PlayersRowItem::SetScore(int value) {
    if (score) score->text = std::to_string(value);
}

void PlayersRowItem::HighlightAsSelf() {
    if (auto* img = GetComponent<engine::Image>()) img->color = highlightColor;
}

}  // namespace game
