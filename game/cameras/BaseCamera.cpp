#include "game/cameras/BaseCamera.h"

namespace game {

ENGINE_REGISTER(BaseCamera) {}

}  // namespace game
