/*
 * Fills one row of a results table: each setter writes one label, and HighlightAsSelf marks the
 * row as the local player's. Labels and background may be unset; that part is then skipped.
 */
#include "game/ui/match/TeamPlayerRowFinal.h"

#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
void SetText(engine::Text* t, const std::string& v) {
    if (t) t->text = v;
}
}  // namespace

ENGINE_REGISTER(TeamPlayerRowFinal) {
    t.Field("playerIcon", &TeamPlayerRowFinal::playerIcon);
    t.Field("background", &TeamPlayerRowFinal::background);
    t.Field("playerName", &TeamPlayerRowFinal::playerName);
    t.Field("kills", &TeamPlayerRowFinal::kills);
    t.Field("killAssists", &TeamPlayerRowFinal::killAssists);
    t.Field("deaths", &TeamPlayerRowFinal::deaths);
    t.Field("score", &TeamPlayerRowFinal::score);
    t.Field("highlightColor", &TeamPlayerRowFinal::highlightColor);
}

// A name as typed: markup from another peer is drawn as its letters.
void TeamPlayerRowFinal::SetName(const std::string& v) { SetText(playerName.get(), engine::EscapeRichText(v)); }
// The number setters need no escaping, since std::to_string yields only digits and a possible
// minus sign.
void TeamPlayerRowFinal::SetKills(int v) { SetText(kills.get(), std::to_string(v)); }
void TeamPlayerRowFinal::SetKillAssists(int v) { SetText(killAssists.get(), std::to_string(v)); }
void TeamPlayerRowFinal::SetDeaths(int v) { SetText(deaths.get(), std::to_string(v)); }
void TeamPlayerRowFinal::SetScore(int v) { SetText(score.get(), std::to_string(v)); }

// Changes colour and font style in place and keeps no old values, so a highlighted row can't be
// turned back; it suits rows that are made anew for each showing.
void TeamPlayerRowFinal::HighlightAsSelf() {
    if (background) background->color = highlightColor;
    for (auto* t : {playerName.get(), kills.get(), killAssists.get(), score.get(), deaths.get()})
        if (t) t->fontStyle = engine::FontStyle::Bold;
}

}  // namespace game
