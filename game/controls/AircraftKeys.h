// The desktop's lift keys of the aircraft panels: +1 while the up key is held, -1 for the down
// key, 0 for neither or both (and always 0 on phones or while a text field takes the keys).
#pragma once

namespace game {

float AircraftLiftKeys();

}  // namespace game
