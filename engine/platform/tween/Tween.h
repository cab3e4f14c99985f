// Value tweens: move, scale, fade and custom values over time, with easing, delays and
// completion callbacks. A tween belongs to a target object and ends with it.
//
//   Tween::Move(panel->transform(), {0, 2, 0}, 0.4f).SetEase(Ease::OutQuad).OnComplete([] { ... });
//   Tween::Kill(panel->transform());
#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "engine/platform/tween/Ease.h"

namespace engine {

class Transform;

// Refers to one tween of the current world; stays valid (and inert) after the tween ended.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::uint64_t id) : id_(id) {}

    std::uint64_t id() const { return id_; }
    bool IsActive() const;
    // Ends the tween; with `complete` it first jumps to the end value and runs the callback.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // Runs on real time, unaffected by the time scale (pause screens).
    TweenHandle& SetUnscaled(bool unscaled = true);
    TweenHandle& OnComplete(std::function<void()> callback);

private:
    std::uint64_t id_ = 0;
};

namespace Tween {
// World position, local position, local scale of a transform to the given value.
TweenHandle Move(Transform* target, Vector3 to, float duration);
TweenHandle MoveLocal(Transform* target, Vector3 to, float duration);
TweenHandle Scale(Transform* target, Vector3 to, float duration);
// A value from `from` to `to` handed to `setter` each frame; the tween ends with `target`.
TweenHandle Value(Object* target, float from, float to, float duration, std::function<void(float)> setter);
TweenHandle Value(Object* target, Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> setter);
TweenHandle Value(Object* target, Color from, Color to, float duration, std::function<void(Color)> setter);
// An alpha from its value when the tween starts (after the delay) to `to`.
TweenHandle Fade(Object* target, std::function<float()> getter, std::function<void(float)> setter, float to,
                 float duration);

// Ends every tween of `target`; returns how many there were.
int Kill(Object* target, bool complete = false);
bool IsTweening(Object* target);
int ActiveCount();
}  // namespace Tween

}  // namespace engine
