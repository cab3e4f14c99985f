/*
 * Registers the indicator component without fields, as its values are set at run time.
 */
#include "game/ui/match/DamageIndicator.h"

namespace game {

ENGINE_REGISTER(DamageIndicator) {}

}  // namespace game
