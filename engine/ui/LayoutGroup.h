// Base of the layout groups: they place their active children inside their own rectangle
// (minus padding) when the canvas is laid out, and report the size the children need.
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/Vector2.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class RectTransform;

struct RectOffset {
    ENGINE_STRUCT(RectOffset)
    int left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Behaviour {
    ENGINE_COMPONENT(LayoutGroup, Behaviour)

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Size the children need, padding included (canvas units).
    virtual Vector2 PreferredSize(const std::vector<RectTransform*>& children, Vector2 ownSize) const {
        return ownSize;
    }
    // Sets the children's anchors, positions and sizes inside `ownSize`.
    virtual void Arrange(const std::vector<RectTransform*>& children, Vector2 ownSize) const {}

protected:
    // Puts a child's rectangle at (x, y) from the parent's top-left corner, with the given size.
    static void Place(RectTransform* child, float x, float y, float w, float h);
    // Offset of a block of `used` inside `available` by the alignment column (0..2) or row.
    static float AlignOffset(float available, float used, int slot);
};

}  // namespace engine
