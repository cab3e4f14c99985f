/*
 * Registers the on-foot input marker with the engine, without fields or methods.
 */
#include "game/character/CharacterInputController.h"

namespace game {
ENGINE_REGISTER(CharacterInputController) {}
}  // namespace game
