/*
 * Registers the fit mode of each axis for reflection by name.
 */
#include "engine/ui/ContentSizeFitter.h"

namespace engine {

ENGINE_REGISTER(ContentSizeFitter) {
    t.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
    t.Field("verticalFit", &ContentSizeFitter::verticalFit);
}

}  // namespace engine
