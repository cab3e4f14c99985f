/*
 * Gives layout groups their shared padding and alignment, and the helpers that turn top-left
 * offsets into anchored positions.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(RectOffset) {
    t.Field("left", &RectOffset::left);
    t.Field("right", &RectOffset::right);
    t.Field("top", &RectOffset::top);
    t.Field("bottom", &RectOffset::bottom);
}

ENGINE_REGISTER(LayoutGroup) {
    t.Field("padding", &LayoutGroup::padding);
    t.Field("childAlignment", &LayoutGroup::childAlignment);
}

void LayoutGroup::Place(RectTransform* c, float x, float y, float w, float h) {
    c->anchorMin = {0, 1};
    c->anchorMax = {0, 1};
    c->sizeDelta = {w, h};
    // The position is that of the pivot, with y up from the top-left anchor: a 100 by 50 child at
    // (10, 20) with a centred pivot gets (60, -45).
    c->anchoredPosition = {x + w * c->pivot.x, -(y + h * (1 - c->pivot.y))};
}

// Negative when the block is too large: centring 140 in 100 gives -20, an equal overhang on both
// sides.
float LayoutGroup::AlignOffset(float available, float used, int slot) {
    if (slot == 1) return (available - used) / 2;
    if (slot == 2) return available - used;
    return 0;
}

}  // namespace engine
