#include "engine/ui/DebugOverlay.h"

#include <algorithm>

#include "engine/core/WorldLocal.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {
struct Group {
    float x = 0, y = 0, width = 0;
};

struct OverlayFrame {
    std::vector<OverlayItem> items;
    std::vector<Group> groups;
};

WorldLocal<OverlayFrame> frame{};

// Height of one line of the overlay's font at a size, and a label's box padding.
constexpr float LineFactor = 1.25f;
constexpr float BoxPadding = 4;
}  // namespace

namespace DebugOverlay {

void BeginVertical(float x, float y, float width) { frame->groups.push_back({x, y, width}); }

void Space(float pixels) {
    if (!frame->groups.empty()) frame->groups.back().y += pixels;
}

void Label(const std::string& text, float fontSize, Color color, bool boxed) {
    const float h = fontSize * LineFactor + (boxed ? 2 * BoxPadding : 0);
    if (frame->groups.empty()) {
        // Outside a group: a free label at the top-left, as wide as its text roughly is.
        const float w = 0.6f * fontSize * static_cast<float>(utf8::Length(text)) + (boxed ? 2 * BoxPadding : 0);
        LabelAt(Rect(0, 0, w, h), text, fontSize, color, boxed);
        return;
    }
    Group& g = frame->groups.back();
    frame->items.push_back({Rect(g.x, g.y, g.width, h), text, fontSize, color, boxed});
    g.y += h;
}

void EndVertical() {
    if (!frame->groups.empty()) frame->groups.pop_back();
}

void LabelAt(const Rect& rect, const std::string& text, float fontSize, Color color, bool boxed) {
    frame->items.push_back({rect, text, fontSize, color, boxed});
}

const std::vector<OverlayItem>& Items() { return frame->items; }

void Clear() {
    frame->items.clear();
    frame->groups.clear();
}

}  // namespace DebugOverlay
}  // namespace engine
