#include "game/weapons/MeleeSword.h"

namespace game {

ENGINE_REGISTER(MeleeSword) {}

}  // namespace game
