#include "game/ui/match/TeamJoiningPlayerRow.h"

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace game {

ENGINE_REGISTER(TeamJoiningPlayerRow) {
    t.Field("playerName", &TeamJoiningPlayerRow::playerName);
    t.Field("fragsCount", &TeamJoiningPlayerRow::fragsCount);
}

void TeamJoiningPlayerRow::SetPlayerName(const std::string& name) {
    if (!playerName) return;
    // A name as typed: markup from another peer is drawn as its letters (EscapeRichText).
    playerName->text = engine::EscapeRichText(name);
}

void TeamJoiningPlayerRow::SetFragsCount(int frags) {
    if (fragsCount) fragsCount->text = std::to_string(frags);
}

}  // namespace game
