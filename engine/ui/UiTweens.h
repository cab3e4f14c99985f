// Tweens of interface values: the alpha of a graphic or a canvas group, an anchored position.
#pragma once
#include "engine/core/Vector2.h"
#include "engine/platform/tween/Tween.h"

namespace engine {

class Graphic;
class CanvasGroup;
class RectTransform;

namespace UiTweens {
// The colour's alpha from its value at the start to `to`.
TweenHandle Fade(Graphic* graphic, float to, float duration);
TweenHandle Fade(CanvasGroup* group, float to, float duration);
TweenHandle MoveAnchored(RectTransform* rect, Vector2 to, float duration);
}  // namespace UiTweens

}  // namespace engine
