// Lays out one canvas: rectangles of every element in screen pixels, the layout groups'
// placements, canvas-group alpha and flags, rect-mask clipping, and the drawing order.
#pragma once
#include "engine/core/Vector2.h"

namespace engine {

class Canvas;

namespace CanvasLayout {
void Layout(Canvas& canvas, Vector2 screenSize);
}  // namespace CanvasLayout

}  // namespace engine
