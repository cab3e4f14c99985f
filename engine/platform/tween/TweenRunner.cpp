/*
 * Keeps a world's tweens in one vector and steps them each frame through delay, start, eased
 * values and completion. An ended tween is first marked dead and erased later by Compact, which
 * waits while Update is looping so that indexes stay put. Callbacks may add or end tweens during
 * that loop, so code here must not rely on a reference into the vector after calling one.
 */
#include "engine/platform/tween/TweenRunner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

ENGINE_REGISTER(TweenRunner) {}

// The host object is kept across scene loads, and the runner is remembered per world so that later
// calls find it.
TweenRunner& TweenRunner::Get() {
    if (TweenRunner* r = Find()) return *r;
    GameObject* host = GameObject::Create("[Tweens]");
    DontDestroyOnLoad(host);
    TweenRunner* r = host->AddComponent<TweenRunner>();
    instance = Ref<TweenRunner>(r);
    return *r;
}

// A destroyed runner counts as absent, which makes Get build a new one.
TweenRunner* TweenRunner::Find() {
    TweenRunner* r = instance->get();
    return r && !r->isDestroyed() ? r : nullptr;
}

// The id is raised before use, so 0 is never handed out. The frame number keeps Update from
// stepping the tween in the frame it was added.
std::uint64_t TweenRunner::Add(TweenEntry entry) {
    entry.id = ++lastId_;
    entry.createdFrame = world().clock().frameCount;
    tweens_.push_back(std::move(entry));
    return lastId_;
}

TweenEntry* TweenRunner::Entry(std::uint64_t id) {
    for (auto& t : tweens_)
        if (t.id == id && !t.dead) return &t;
    return nullptr;
}

void TweenRunner::Kill(std::uint64_t id, bool complete) {
    for (std::size_t i = 0; i < tweens_.size(); ++i)
        if (tweens_[i].id == id && !tweens_[i].dead) {
            Finish(i, complete);
            break;
        }
    Compact();
}

int TweenRunner::KillTarget(const Object* target, bool complete) {
    int n = 0;
    // Dead entries are skipped, so a tween that has already finished is neither counted nor
    // completed again.
    for (std::size_t i = 0; i < tweens_.size(); ++i)
        if (!tweens_[i].dead && tweens_[i].hasTarget && tweens_[i].target.GetObject() == target) {
            Finish(i, complete);
            ++n;
        }
    Compact();
    return n;
}

bool TweenRunner::HasTarget(const Object* target) const {
    for (auto& t : tweens_)
        if (!t.dead && t.hasTarget && t.target.GetObject() == target) return true;
    return false;
}

int TweenRunner::activeCount() const {
    int n = 0;
    for (auto& t : tweens_) n += t.dead ? 0 : 1;
    return n;
}

// Marks the tween dead first, so a callback that kills or adds tweens sees a settled list.
void TweenRunner::Finish(std::size_t index, bool complete) {
    TweenEntry& t = tweens_[index];
    t.dead = true;
    if (!complete) return;
    // With its target gone, the tween ends without an end value or callback.
    if (t.hasTarget && !t.target.GetObject()) return;
    if (!t.started && t.onStart) t.onStart();
    // The functions are taken into locals because a callback that adds tweens can move the
    // vector's storage while the function is still running.
    auto apply = t.apply;
    auto done = std::move(t.onComplete);
    if (apply) apply(1.0f);
    if (done) done();
}

void TweenRunner::Update() {
    const WorldClock& clock = world().clock();
    ++updating_;
    // Fixed before the loop, so tweens added by callbacks wait for a later frame.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (tweens_[i].dead || tweens_[i].createdFrame >= clock.frameCount) continue;
        if (tweens_[i].hasTarget && !tweens_[i].target.GetObject()) {
            tweens_[i].dead = true;  // its object is gone: no end value, no callback
            continue;
        }
        TweenEntry& t = tweens_[i];
        double dt = t.unscaled ? clock.unscaledDeltaTime : clock.deltaTime;
        // With a delay of 0.5, 0.48 waited and a frame of 0.05, the wait reaches 0.53 and 0.03
        // goes on to the tween itself. The small tolerance keeps rounding from costing one more
        // frame.
        if (t.waited < t.delay) {
            t.waited += dt;
            if (t.waited < t.delay - 1e-6) continue;
            dt = t.waited - t.delay;  // what is left of this frame after the delay
        }
        if (!t.started) {
            t.started = true;
            if (t.onStart) t.onStart();
        }
        TweenEntry& cur = tweens_[i];  // onStart may have added tweens
        cur.elapsed += dt;
        // A frame that reaches the duration (within rounding) is the frame the tween completes.
        if (cur.duration <= 0 || cur.elapsed >= cur.duration - 1e-5) {
            // Finish applies exactly 1, so a long last frame cannot carry the value past its end.
            Finish(i, true);
            continue;
        }
        const float f = Evaluate(cur.ease, static_cast<float>(cur.elapsed / cur.duration));
        auto apply = cur.apply;
        if (apply) apply(f);
    }
    --updating_;
    Compact();
}

// Erasing shifts later entries down, which would make the loop in Update skip some; Update
// therefore calls this again once its counter is back down.
void TweenRunner::Compact() {
    if (updating_ > 0) return;
    std::erase_if(tweens_, [](const TweenEntry& t) { return t.dead; });
}

}  // namespace engine
