/*
 * Starts tweens through lambdas that hold a Ref to the target, so a step that finds the Ref empty
 * reads 0 or writes nothing; a null target gives an empty handle and no tween.
 */
#include "engine/ui/UiTweens.h"

#include <memory>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace UiTweens {

TweenHandle Fade(Graphic* g, float to, float duration) {
    if (!g) return {};
    Ref<Graphic> r(g);
    return Tween::Fade(g, [r] { return r ? r->color.a : 0.0f; }, [r](float a) { if (r) r->color.a = a; }, to, duration);
}

TweenHandle Fade(CanvasGroup* group, float to, float duration) {
    if (!group) return {};
    Ref<CanvasGroup> r(group);
    return Tween::Fade(group, [r] { return r ? r->alpha : 0.0f; }, [r](float a) { if (r) r->alpha = a; }, to, duration);
}

TweenHandle MoveAnchored(RectTransform* rect, Vector2 to, float duration) {
    if (!rect) return {};
    Ref<RectTransform> r(rect);
    // The start is read once, at the call, whereas the fades pass a getter; only x and y are
    // copied back.
    const Vector2 from = rect->anchoredPosition;
    return Tween::Value(rect, Vector3(from.x, from.y, 0), Vector3(to.x, to.y, 0), duration, [r](Vector3 v) {
        if (r) r->anchoredPosition = {v.x, v.y};
    });
}

}  // namespace UiTweens
}  // namespace engine
