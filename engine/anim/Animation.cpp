/*
 * Plays clips by name on an object's child transforms through a list of weighted tracks. Play
 * replaces the list, CrossFade adds a track to it, and a routine that runs while the component is
 * enabled calls Evaluate once a frame. Evaluate advances the tracks, fires their events, blends
 * them into one pose, writes it and drops the tracks that have ended.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/anim/AnimAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

ENGINE_REGISTER(Animation) {
    t.Field("clip", &Animation::clip);
    t.Field("clips", &Animation::clips);
    t.Field("playAutomatically", &Animation::playAutomatically);
    t.Field("wrapMode", &Animation::wrapMode);
    t.Method("Play", &Animation::PlayByName);
    t.Method("Stop", &Animation::Stop);
}

void Animation::Awake() {
    std::vector<AssetRef> all = clips;
    // The default clip goes first because Play() without a name takes the front of loaded_. If it
    // is listed in clips as well, the asset cache returns the same pointer and AddClip drops the
    // repeat.
    if (!clip.empty()) all.insert(all.begin(), clip);
    for (const AssetRef& a : all) {
        std::string error;
        if (auto c = AnimAssets::Clip(world(), a.id, error)) AddClip(c);
        else Log::Error("animation of \"", gameObject()->name, "\": ", error);
    }
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> c) {
    if (!c) return;
    for (auto& l : loaded_)
        if (l == c) return;
    loaded_.push_back(std::move(c));
}

void Animation::OnEnable() {
    tick_ = StartRoutine(Tick());
    // Automatic play happens only on the first enable. Disabling keeps the tracks, so a later
    // enable resumes them where they stopped.
    if (playAutomatically && !autoPlayed_) {
        autoPlayed_ = true;
        Play();
    }
}

void Animation::OnDisable() {
    if (tick_) StopRoutine(tick_);
    tick_ = {};
}

Routine Animation::Tick() {
    for (;;) {
        co_await NextFrame();
        Evaluate(Time::deltaTime());
    }
}

const AnimationClip* Animation::Find(const std::string& name) const {
    for (auto& c : loaded_)
        if (c->name == name) return c.get();
    return nullptr;
}

bool Animation::Loops(const AnimationClip& c) const {
    if (wrapMode == WrapMode::Loop) return true;
    if (wrapMode == WrapMode::Once || wrapMode == WrapMode::ClampForever) return false;
    return c.loop;
}

bool Animation::Play() {
    if (loaded_.empty()) return false;
    return Play(loaded_.front()->name);
}

bool Animation::Play(const std::string& name) {
    // A missing clip leaves the current tracks running; naming the clip that is already playing
    // restarts it from 0.
    const AnimationClip* c = Find(name);
    if (!c) {
        Log::Warning("animation of \"", gameObject()->name, "\": no clip \"", name, "\"");
        return false;
    }
    tracks_.clear();
    for (auto& l : loaded_)
        if (l.get() == c) tracks_.push_back({l, 0, true, 1, 0});
    return true;
}

bool Animation::CrossFade(const std::string& name, float fadeLength) {
    const AnimationClip* c = Find(name);
    if (!c) return false;
    if (fadeLength <= 0 || tracks_.empty()) return Play(name);
    // Fades are rates per second: a length of 0.25 gives -4 for the old tracks and +4 for the new
    // one. An old track already down to 0.5 is therefore gone after 0.125 s.
    for (Track& t : tracks_) t.fade = -1 / fadeLength;
    for (auto& l : loaded_)
        if (l.get() == c) tracks_.push_back({l, 0, true, 0, 1 / fadeLength});
    return true;
}

void Animation::Stop() { tracks_.clear(); }

// A clip that is fading out does not count here, although isPlaying() still reports its track.
bool Animation::IsPlaying(const std::string& name) const {
    for (const Track& t : tracks_)
        if (t.clip->name == name && t.fade >= 0) return true;
    return false;
}

bool Animation::isPlaying() const { return !tracks_.empty(); }

void Animation::Evaluate(float dt) {
    if (tracks_.empty()) return;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        Track& t = tracks_[i];
        // Events are taken from an interval that excludes its start, so a fresh track begins just
        // below 0 to include events at time 0.
        const double from = t.fresh ? -1e-9 : t.time;
        t.fresh = false;
        t.time += dt;
        t.weight = std::clamp(t.weight + t.fade * dt, 0.0f, 1.0f);
        auto keep = t.clip;  // an event handler may stop or replace the tracks
        keep->EventsBetween(from, t.time, Loops(*keep), [this](const AnimationEvent& e) { AnimEvents::Fire(gameObject(), e); });
        // If a handler changed this slot, the rest of the frame is abandoned, and any new tracks
        // are first evaluated on the next one.
        if (i >= tracks_.size() || tracks_[i].clip != keep) return;
    }
    AnimationPose pose;
    float total = 0;
    for (const Track& t : tracks_) total += t.weight;
    // Weights are scaled to sum to 1: 0.2 and 0.6 become 0.25 and 0.75.
    for (const Track& t : tracks_)
        if (t.weight > 0) pose.Add(*t.clip, t.clip->ClipTime(t.time, Loops(*t.clip)), total > 0 ? t.weight / total : 1, false);
    pose.Apply(transform(), paths_);
    // Faded-out tracks and finished one-shot clips stop.
    std::erase_if(tracks_, [&](const Track& t) {
        if (t.fade < 0 && t.weight <= 0) return true;
        // The pose was applied above with the time held at the clip's length, so a finished clip
        // leaves the object in its last pose.
        return wrapMode != WrapMode::ClampForever && !Loops(*t.clip) && t.time >= t.clip->length;
    });
}

}  // namespace engine
