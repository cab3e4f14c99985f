#include "game/weapons/Chainsaw.h"

namespace game {

ENGINE_REGISTER(Chainsaw) {}

}  // namespace game
