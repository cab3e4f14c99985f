/*
 * Gives the laid-out width, falling back to sizeDelta.x while that is not positive.
 */
#include "game/ui/match/RectWidth.h"

#include "engine/ui/RectTransform.h"

namespace game {

float WidthOf(const engine::RectTransform* r) {
    if (!r) return 0;
    return r->rect().width > 0 ? r->rect().width : r->sizeDelta.x;
}

}  // namespace game
