/*
 * Sizes and places a grid of equal cells. One column count, taken from the constraint or from the
 * width, drives everything: PreferredSize turns it into a block size, and Arrange aligns that
 * block and puts child i at column i % cols, row i / cols. Both calls must see the same children
 * and own size, or block and cells disagree.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(GridLayoutGroup) {
    t.Field("cellSize", &GridLayoutGroup::cellSize);
    t.Field("spacing", &GridLayoutGroup::spacing);
    t.Field("constraint", &GridLayoutGroup::constraint);
    t.Field("constraintCount", &GridLayoutGroup::constraintCount).Range(1, 10000);
}

int GridLayoutGroup::ColumnCount(std::size_t n, float width) const {
    if (n == 0) return 1;
    const int count = static_cast<int>(n);
    switch (constraint) {
        case GridConstraint::FixedColumnCount: return std::max(1, constraintCount);
        case GridConstraint::FixedRowCount: {
            const int rows = std::max(1, constraintCount);
            // Rounds up so that no child is left over: 7 children in 3 rows give (7 + 2) / 3 = 3
            // columns.
            return std::max(1, (count + rows - 1) / rows);
        }
        case GridConstraint::Flexible: break;
    }
    const float inner = width - padding.left - padding.right;
    const float step = cellSize.x + spacing.x;
    // The last column needs no spacing after it, so one spacing is added to the width: 320 wide
    // with cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps an exact fit from
    // rounding down to 2. A step of zero or less cannot be divided by and puts all children in one
    // row.
    const int fit = step > 0 ? static_cast<int>(std::floor((inner + spacing.x + 0.001f) / step)) : count;
    return std::clamp(fit, 1, count);
}

Vector2 GridLayoutGroup::PreferredSize(const std::vector<RectTransform*>& children, Vector2 ownSize) const {
    const int cols = ColumnCount(children.size(), ownSize.x);
    const int n = static_cast<int>(children.size());
    const int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    const int usedCols = std::min(cols, n);
    return {padding.left + padding.right + usedCols * cellSize.x + std::max(0, usedCols - 1) * spacing.x,
            padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
}

void GridLayoutGroup::Arrange(const std::vector<RectTransform*>& children, Vector2 ownSize) const {
    const int cols = ColumnCount(children.size(), ownSize.x);
    const Vector2 need = PreferredSize(children, ownSize);
    // The anchor counts row by row in threes: 5 gives column 2 and row 1, flush right and centred
    // vertically.
    const int col = static_cast<int>(childAlignment) % 3, row = static_cast<int>(childAlignment) / 3;
    const float x0 = padding.left + AlignOffset(ownSize.x - padding.left - padding.right,
                                                need.x - padding.left - padding.right, col);
    const float y0 = padding.top + AlignOffset(ownSize.y - padding.top - padding.bottom,
                                               need.y - padding.top - padding.bottom, row);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const int c = static_cast<int>(i) % cols, r = static_cast<int>(i) / cols;
        Place(children[i], x0 + c * (cellSize.x + spacing.x), y0 + r * (cellSize.y + spacing.y), cellSize.x,
              cellSize.y);
    }
}

}  // namespace engine
