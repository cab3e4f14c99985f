// Stacks the children from the top down with spacing, each at its own height; can stretch
// them to the group's width.
#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

class VerticalLayoutGroup final : public LayoutGroup {
    ENGINE_COMPONENT(VerticalLayoutGroup, LayoutGroup)

    float spacing = 0;
    bool childControlWidth = true;       // children take the group's inner width

    Vector2 PreferredSize(const std::vector<RectTransform*>& children, Vector2 ownSize) const override;
    void Arrange(const std::vector<RectTransform*>& children, Vector2 ownSize) const override;
};

}  // namespace engine
