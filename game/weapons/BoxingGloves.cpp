#include "game/weapons/BoxingGloves.h"

namespace game {

ENGINE_REGISTER(BoxingGloves) {}

}  // namespace game
