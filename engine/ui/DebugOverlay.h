// Immediate-mode overlay for debug text (frame rate, ping): code emits labels during a
// frame, the renderer draws them over every canvas at the end of it, and the next frame
// starts empty. Coordinates are screen pixels from the top-left corner, as such overlays use.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"

namespace engine {

struct OverlayItem {
    Rect rect;  // top-left origin, y down
    std::string text;
    float fontSize = 16;
    Color color = Color::white();
    bool boxed = false;  // drawn on a dark box, like a button
};

namespace DebugOverlay {
// A vertical group: labels stack downwards from (x, y), each `width` wide.
void BeginVertical(float x, float y, float width);
void Space(float pixels);
void Label(const std::string& text, float fontSize = 16, Color color = Color::white(), bool boxed = false);
void EndVertical();
// A label at a fixed place.
void LabelAt(const Rect& rect, const std::string& text, float fontSize = 16, Color color = Color::white(),
             bool boxed = false);

const std::vector<OverlayItem>& Items();
void Clear();
}  // namespace DebugOverlay

}  // namespace engine
