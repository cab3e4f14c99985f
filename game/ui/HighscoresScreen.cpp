/*
 * Registers the screen with no fields or methods of its own.
 */
#include "game/ui/HighscoresScreen.h"

namespace game {

ENGINE_REGISTER(HighscoresScreen) {}

}  // namespace game
