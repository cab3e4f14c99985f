// What the match screen shows, for the run's --report: the canvas's size and scale, which
// panel is up, and every shown control and label with its rectangle in screen pixels (origin
// top-left), so a picture can be checked against what should be in it.
#pragma once
#include <nlohmann/json.hpp>

namespace game {

// Null when no match screen exists.
nlohmann::json MatchScreenReport();
// What combat shows on the screen: the kill feed's lines, the hit marker, the damage indicators
// (angle from the screen's up towards its right, centre in pixels) and the markers over the
// other players (their rectangle, and the head point they follow). Pixels from the top-left.
nlohmann::json CombatHudReport();

}  // namespace game
