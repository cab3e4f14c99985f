/*
 * Feeds a scripted drag into the input sink and finds the screen point to aim at.
 */
#include "engine/ui/ScriptedPointer.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void ScriptedPointer::Drag(Vector2 from, Vector2 to, int steps) {
    Down(from);
    if (steps < 1) steps = 1;
    // Starts at 1 because Down already sent `from`; four steps from 0 to 100 give 25, 50, 75 and
    // 100.
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
    Up(to);
}

Vector2 ScriptedPointer::CenterOf(const RectTransform* rect) {
    return rect && rect->laidOut() ? rect->screenRect().center() : Vector2{};
}

}  // namespace engine
