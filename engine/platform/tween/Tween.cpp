/*
 * Builds tweens as pairs of closures, one that takes the start value and one that applies an eased
 * fraction, and hands them to the world's TweenRunner. The handle keeps just an id and looks the
 * entry up on each call, so its setters do nothing once the tween has ended. Starting a tween
 * creates the runner if needed, while lookups and kills do not. The runner skips a tween in the
 * frame it was made, which lets chained setters take effect before the first step.
 */
#include "engine/platform/tween/Tween.h"

#include <memory>

#include "engine/core/Transform.h"
#include "engine/platform/tween/TweenRunner.h"

namespace engine {

namespace {
// Null when there is no runner or the tween has ended. The pointer leads into the runner's vector,
// so use it at once and do not hold it while tweens are added or removed.
TweenEntry* Find(std::uint64_t id) {
    TweenRunner* r = TweenRunner::Find();
    return r ? r->Entry(id) : nullptr;
}

// hasTarget records that a target was given, so the runner can tell a target that has gone from a
// tween that never had one. A duration of zero or less is stored as 0 and completes on the first
// step after the delay.
TweenHandle Start(Object* target, float duration, std::function<void()> onStart, std::function<void(float)> apply) {
    TweenEntry e;
    if (target) {
        e.target.Set(target);
        e.hasTarget = true;
    }
    e.duration = duration > 0 ? duration : 0;
    e.onStart = std::move(onStart);
    e.apply = std::move(apply);
    return TweenHandle(TweenRunner::Get().Add(std::move(e)));
}

// Leaves the fraction unclamped so that the Back curves can overshoot: from 0 to 10 at 1.1 gives
// 11.
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

// The start position is read when the delay has run out, so movement during the delay counts. Both
// closures share it through a shared_ptr, because the runner copies the apply function and a plain
// captured value would not reach the other closure. A null target yields an empty handle.
template <class Get, class Set>
TweenHandle VectorTween(Transform* target, Vector3 to, float duration, Get get, Set set) {
    if (!target) return {};
    auto from = std::make_shared<Vector3>();
    Ref<Transform> ref(target);
    return Start(
        target, duration, [ref, from, get] { if (ref) *from = get(ref.get()); },
        [ref, from, to, set](float f) { if (ref) set(ref.get(), LerpUnclamped(*from, to, f)); });
}
}  // namespace

// Ids start at 1, so 0 marks a handle that never had a tween.
bool TweenHandle::IsActive() const { return id_ != 0 && Find(id_) != nullptr; }

void TweenHandle::Kill(bool complete) {
    if (TweenRunner* r = TweenRunner::Find()) r->Kill(id_, complete);
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenEntry* e = Find(id_)) e->ease = ease;
    return *this;
}
// Can also hold a tween that is already running: its elapsed time stays while the waited time
// catches up with the new delay.
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (TweenEntry* e = Find(id_)) e->delay = seconds > 0 ? seconds : 0;
    return *this;
}
TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (TweenEntry* e = Find(id_)) e->unscaled = unscaled;
    return *this;
}
// There is one callback slot, so a second call replaces the first callback.
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (TweenEntry* e = Find(id_)) e->onComplete = std::move(callback);
    return *this;
}

namespace Tween {

TweenHandle Move(Transform* target, Vector3 to, float duration) {
    return VectorTween(target, to, duration, [](Transform* t) { return t->position(); },
                       [](Transform* t, Vector3 v) { t->SetPosition(v); });
}
TweenHandle MoveLocal(Transform* target, Vector3 to, float duration) {
    return VectorTween(target, to, duration, [](Transform* t) { return t->localPosition(); },
                       [](Transform* t, Vector3 v) { t->SetLocalPosition(v); });
}
TweenHandle Scale(Transform* target, Vector3 to, float duration) {
    return VectorTween(target, to, duration, [](Transform* t) { return t->localScale(); },
                       [](Transform* t, Vector3 v) { t->SetLocalScale(v); });
}

// The start value is fixed by the caller, so no start closure is needed. A null target is accepted
// here and gives a tween tied to no object.
TweenHandle Value(Object* target, float from, float to, float duration, std::function<void(float)> setter) {
    return Start(target, duration, nullptr, [from, to, setter = std::move(setter)](float f) {
        if (setter) setter(from + (to - from) * f);
    });
}
TweenHandle Value(Object* target, Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> setter) {
    return Start(target, duration, nullptr, [from, to, setter = std::move(setter)](float f) {
        if (setter) setter(LerpUnclamped(from, to, f));
    });
}
TweenHandle Value(Object* target, Color from, Color to, float duration, std::function<void(Color)> setter) {
    return Start(target, duration, nullptr, [from, to, setter = std::move(setter)](float f) {
        if (setter)
            setter(Color(from.r + (to.r - from.r) * f, from.g + (to.g - from.g) * f, from.b + (to.b - from.b) * f,
                         from.a + (to.a - from.a) * f));
    });
}
TweenHandle Fade(Object* target, std::function<float()> getter, std::function<void(float)> setter, float to,
                 float duration) {
    // Stays 0 if there is no getter, so the fade then starts from 0.
    auto from = std::make_shared<float>(0.0f);
    return Start(
        target, duration, [from, getter = std::move(getter)] { if (getter) *from = getter(); },
        [from, to, setter = std::move(setter)](float f) {
            if (setter) setter(*from + (to - *from) * f);
        });
}

// A null target ends nothing, so tweens without a target can be ended just through their handles.
int Kill(Object* target, bool complete) {
    TweenRunner* r = TweenRunner::Find();
    return r && target ? r->KillTarget(target, complete) : 0;
}
bool IsTweening(Object* target) {
    TweenRunner* r = TweenRunner::Find();
    return r && target && r->HasTarget(target);
}
int ActiveCount() {
    TweenRunner* r = TweenRunner::Find();
    return r ? r->activeCount() : 0;
}

}  // namespace Tween
}  // namespace engine
