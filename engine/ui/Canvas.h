// A screen-space overlay canvas: the root of a tree of interface elements, scaled from a
// reference resolution to the screen, drawn over the 3-D view in sorting order.
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace engine {

class RectTransform;
class Graphic;
class Selectable;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// One element of a laid-out canvas, in drawing order (later ones are on top).
struct CanvasNode {
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;     // null when the element draws nothing
    float alpha = 1;                // product of the canvas groups above
    bool interactable = true;       // every canvas group above is interactable
    bool blocksRaycasts = true;     // every canvas group above blocks raycasts
    bool clipped = false;           // inside a rect mask
    Rect clip;                      // screen pixels
    int depth = 0;
};

class Canvas final : public Behaviour {
    ENGINE_COMPONENT(Canvas, Behaviour)

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;    // 0 follows the width, 1 the height
    float constantScaleFactor = 1;      // for ConstantPixelSize
    int sortingOrder = 0;
    bool pixelPerfect = false;

    // From the last layout.
    float scaleFactor() const { return scaleFactor_; }
    Vector2 screenSize() const { return screenSize_; }
    const std::vector<CanvasNode>& nodes() const { return nodes_; }
    bool isRootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;

    // Set by the layout.
    std::vector<CanvasNode>& MutableNodes() { return nodes_; }
    void SetScreen(Vector2 size, float scale) {
        screenSize_ = size;
        scaleFactor_ = scale;
    }
    float ComputeScaleFactor(Vector2 screen) const;

private:
    std::vector<CanvasNode> nodes_;
    Vector2 screenSize_;
    float scaleFactor_ = 1;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CanvasScaleMode, {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}})
