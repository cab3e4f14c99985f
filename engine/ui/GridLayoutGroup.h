// Places the children in cells of one size, row by row from the top-left corner.
#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup final : public LayoutGroup {
    ENGINE_COMPONENT(GridLayoutGroup, LayoutGroup)

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    int ColumnCount(std::size_t childCount, float width) const;
    Vector2 PreferredSize(const std::vector<RectTransform*>& children, Vector2 ownSize) const override;
    void Arrange(const std::vector<RectTransform*>& children, Vector2 ownSize) const override;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::GridConstraint, {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}})
