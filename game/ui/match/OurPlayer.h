// Our own character, for the match screen's widgets: none outside a match or before it is made.
#pragma once

namespace game {

class CharacterMotor;

CharacterMotor* OurPlayer();

}  // namespace game
