// The desktop's lift keys of the aircraft panels: +1 while the up key is held, -1 for the down
// key, 0 for neither or both (and always 0 on phones or while a text field takes the keys); the
// fire button.
#pragma once

namespace game {

float AircraftLiftKeys();
// The desktop's fire of an armed aircraft, the left mouse button as on foot: +1 in the frame it
// goes down, -1 in the frame it comes up, else 0 (always 0 on phones).
int AircraftFireButton();

}  // namespace game
