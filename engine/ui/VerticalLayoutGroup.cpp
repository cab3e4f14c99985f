/*
 * Measures and places a column of children in the order of the vector. Both passes take child
 * sizes from ChildSize, so the reported height and the stacked positions agree. PreferredSize adds
 * up the heights and takes the widest child, while Arrange repeats the sum to align the column as
 * a whole.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(VerticalLayoutGroup) {
    t.Field("spacing", &VerticalLayoutGroup::spacing);
    t.Field("childControlWidth", &VerticalLayoutGroup::childControlWidth);
}

namespace {
// A child's own size: after a first layout by the group its anchors are a point, so its
// sizeDelta is its size.
Vector2 ChildSize(const RectTransform* c) { return c->laidOut() ? c->size() : c->sizeDelta; }
}  // namespace

Vector2 VerticalLayoutGroup::PreferredSize(const std::vector<RectTransform*>& children, Vector2 ownSize) const {
    float h = static_cast<float>(padding.top + padding.bottom), w = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Vector2 s = ChildSize(children[i]);
        // Spacing goes between children only: heights 30 and 50 with spacing 10 and padding 5 at
        // top and bottom give 100.
        h += s.y + (i > 0 ? spacing : 0);
        w = std::max(w, s.x);
    }
    return {w + padding.left + padding.right, h};
}

void VerticalLayoutGroup::Arrange(const std::vector<RectTransform*>& children, Vector2 ownSize) const {
    const float innerW = ownSize.x - padding.left - padding.right;
    const float innerH = ownSize.y - padding.top - padding.bottom;
    float used = 0;
    for (std::size_t i = 0; i < children.size(); ++i) used += ChildSize(children[i]).y + (i > 0 ? spacing : 0);
    // childAlignment is read as a 3 by 3 grid, row by row: 5 gives column 2, row 1.
    const int col = static_cast<int>(childAlignment) % 3, row = static_cast<int>(childAlignment) / 3;
    float y = padding.top + AlignOffset(innerH, used, row);
    for (RectTransform* c : children) {
        const Vector2 s = ChildSize(c);
        const float w = childControlWidth ? innerW : s.x;
        const float x = padding.left + AlignOffset(innerW, w, col);
        Place(c, x, y, w, s.y);
        // Advances by the child's own height, which is never stretched.
        y += s.y + spacing;
    }
}

}  // namespace engine
