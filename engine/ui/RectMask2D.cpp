#include "engine/ui/RectMask2D.h"

namespace engine {

ENGINE_REGISTER(RectMask2D) {}

}  // namespace engine
