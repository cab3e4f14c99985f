/*
 * Plays an animator graph by keeping, per layer, a current state, an incoming state during a fade,
 * and a normalized time for both. Evaluate is the heart: it moves every layer's time on, fires
 * clip events, ends fades and picks transitions, and only then samples the layers into one pose
 * and writes it to the transform. Setters just store values in params_, which ConditionsMet and
 * MotionWeights read on the next step. The entries of params_ and layers_ match the graph's
 * parameters and layers by index, so SetController rebuilds them together.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace engine {

ENGINE_REGISTER(Animator) {
    t.Field("controller", &Animator::controller);
    t.Field("applyRootMotion", &Animator::applyRootMotion);
    // The range takes in negative speeds, for which Advance lowers the normalized time instead of
    // raising it.
    t.Field("speed", &Animator::speed).Range(-100, 100);
    t.Method("SetTrigger", &Animator::SetTrigger);
}

void Animator::Awake() {
    // A graph given through SetController before Awake wins over the asset reference. If loading
    // fails, graph_ stays null and Evaluate returns at once.
    if (graph_ || controller.empty()) return;
    std::string error;
    auto c = AnimAssets::Controller(world(), controller.id, error);
    if (!c) {
        Log::Error("animator of \"", gameObject()->name, "\": ", error);
        return;
    }
    SetController(std::move(c));
}

// Drops all runtime state, as parameter and layer indices mean something only within one graph.
// Passing null leaves the animator empty: layerCount() is then 0, so the layer range checks
// elsewhere also cover the case of no controller. The default states are only recorded here; their
// enter hooks wait for Begin.
void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    graph_ = std::move(c);
    params_.clear();
    layers_.clear();
    started_ = false;
    paths_ = TransformPaths();
    if (!graph_) return;
    for (const AnimatorParameter& p : graph_->parameters)
        params_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    for (const AnimatorLayer& l : graph_->layers) {
        LayerRun r;
        r.cur.state = l.defaultState;
        r.weight = l.weight;
        layers_.push_back(r);
    }
}

// The handle is kept so that OnDisable can stop the endless loop in Tick. Layers and parameters
// are not touched by either call, so playback resumes where it was.
void Animator::OnEnable() { tick_ = StartRoutine(Tick()); }

void Animator::OnDisable() {
    if (tick_) StopRoutine(tick_);
    tick_ = {};
}

Routine Animator::Tick() {
    for (;;) {
        // Waiting comes first, so enabling the component does not step the graph on the spot.
        co_await NextFrame();
        Evaluate(Time::deltaTime());
    }
}

// Turns a name into an index into params_, or -1 if the name is unknown or its type does not fit.
// Asking for Bool also accepts a Trigger, so GetBool can read a pending trigger; asking for
// Trigger does not accept a Bool. The set warned_ holds names only, so a bad name used every frame
// is logged once.
int Animator::Param(const std::string& name, AnimatorParameterType type) const {
    const int i = graph_ ? graph_->FindParameter(name) : -1;
    const bool ok = i >= 0 && (graph_->parameters[i].type == type ||
                               (type == AnimatorParameterType::Bool && graph_->parameters[i].type == AnimatorParameterType::Trigger));
    if (!ok && warned_.insert(name).second)
        Log::Warning("animator of \"", gameObject() ? gameObject()->name : "", "\" has no parameter \"", name, "\" of that type");
    return ok ? i : -1;
}

void Animator::SetFloat(const std::string& n, float v) {
    if (int i = Param(n, AnimatorParameterType::Float); i >= 0) params_[i].f = v;
}
float Animator::GetFloat(const std::string& n) const {
    int i = Param(n, AnimatorParameterType::Float);
    return i >= 0 ? params_[i].f : 0.0f;
}
void Animator::SetInteger(const std::string& n, int v) {
    if (int i = Param(n, AnimatorParameterType::Int); i >= 0) params_[i].i = v;
}
int Animator::GetInteger(const std::string& n) const {
    int i = Param(n, AnimatorParameterType::Int);
    return i >= 0 ? params_[i].i : 0;
}
void Animator::SetBool(const std::string& n, bool v) {
    if (int i = Param(n, AnimatorParameterType::Bool); i >= 0) params_[i].b = v;
}
bool Animator::GetBool(const std::string& n) const {
    int i = Param(n, AnimatorParameterType::Bool);
    return i >= 0 && params_[i].b;
}
void Animator::SetTrigger(const std::string& n) {
    // The flag stays up until a transition that tests it starts, or until ResetTrigger.
    if (int i = Param(n, AnimatorParameterType::Trigger); i >= 0) params_[i].b = true;
}
void Animator::ResetTrigger(const std::string& n) {
    if (int i = Param(n, AnimatorParameterType::Trigger); i >= 0) params_[i].b = false;
}

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }
int Animator::GetLayerIndex(const std::string& name) const { return graph_ ? graph_->FindLayer(name) : -1; }
void Animator::SetLayerWeight(int layer, float w) {
    if (layer >= 0 && layer < layerCount()) layers_[layer].weight = Mathf::Clamp01(w);
}

// With layer -1, "Base.Run" is split at the first dot into layer "Base" and state "Run", while a
// bare "Run" takes the first layer that has it. With a layer given, "Base." is cut off if it is
// that layer's name, so both spellings work. On failure the outputs are left as they were.
bool Animator::ResolveState(const std::string& name, int layer, int& outLayer, int& outState) const {
    if (!graph_) return false;
    std::string stateName = name;
    if (layer < 0) {
        const auto dot = name.find('.');
        if (dot != std::string::npos) {
            layer = graph_->FindLayer(name.substr(0, dot));
            if (layer < 0) return false;
            stateName = name.substr(dot + 1);
        }
    } else if (layer < layerCount()) {
        const std::string prefix = graph_->layers[layer].name + ".";
        if (name.rfind(prefix, 0) == 0) stateName = name.substr(prefix.size());
    } else {
        return false;
    }
    // A negative layer here means a bare name, so the loop covers all layers; otherwise it runs
    // exactly once.
    for (int l = layer < 0 ? 0 : layer; l < (layer < 0 ? layerCount() : layer + 1); ++l) {
        const int s = graph_->layers[l].FindState(stateName);
        if (s >= 0) {
            outLayer = l;
            outState = s;
            return true;
        }
    }
    return false;
}

bool Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    int l = 0, s = 0;
    if (!ResolveState(stateName, layer, l, s)) {
        Log::Warning("animator of \"", gameObject()->name, "\": no state \"", stateName, "\"");
        return false;
    }
    LayerRun& r = layers_[l];
    // NaN stands for "no time given". This return comes before Begin, so asking for the default
    // state before the first step does not enter it twice.
    if (std::isnan(normalizedTime) && r.cur.state == s && !r.transitioning) return true;  // goes on playing
    // Both sides of a running fade have been entered, so both must get their exit: the incoming
    // state here, the current one below.
    if (r.transitioning) {
        Exit(l, r.next.state);
        r.transitioning = false;
    }
    if (!started_) Begin();
    Exit(l, r.cur.state);
    r.cur = Playing{s, std::isnan(normalizedTime) ? 0.0 : normalizedTime, true};
    Enter(l, s);
    return true;
}

// Unlike Play, an unknown state is reported only by the return value, without a log line.
bool Animator::CrossFade(const std::string& stateName, float duration, int layer) {
    int l = 0, s = 0;
    if (!ResolveState(stateName, layer, l, s)) return false;
    if (!started_) Begin();
    StartTransition(l, s, duration, nullptr);
    return true;
}

// A blend tree's length is the weighted mean of its clips: weights 0.75 and 0.25 on clips of 1 and
// 2 seconds give 1.25. The fallback of 1 for a state without a clip gives Advance something to
// divide by.
float Animator::StateLength(const AnimatorState& s) const {
    if (!s.isBlendTree()) return s.clip ? s.clip->length : 1.0f;
    std::vector<float> w;
    MotionWeights(s, w);
    float len = 0;
    for (std::size_t i = 0; i < w.size(); ++i) len += w[i] * s.motions[i].clip->length;
    return len > 0 ? len : 1.0f;
}

// A 1-D blend: the two motions around the parameter share the weight by distance.
void Animator::MotionWeights(const AnimatorState& s, std::vector<float>& w) const {
    w.assign(s.motions.size(), 0.0f);
    const float v = params_[s.blendParameter].f;
    const auto& m = s.motions;
    // Outside the thresholds the end motion takes all the weight. With thresholds 0, 2 and 6, a
    // value of 3 gives u = (3 - 2) / 4 = 0.25, so the weights are 0, 0.75 and 0.25. This relies on
    // motions sorted by threshold.
    if (v <= m.front().threshold) { w.front() = 1; return; }
    if (v >= m.back().threshold) { w.back() = 1; return; }
    for (std::size_t i = 0; i + 1 < m.size(); ++i)
        if (v >= m[i].threshold && v <= m[i + 1].threshold) {
            const float span = m[i + 1].threshold - m[i].threshold;
            const float u = span > 0 ? (v - m[i].threshold) / span : 0;
            w[i] = 1 - u;
            w[i + 1] = u;
            return;
        }
}

void Animator::Advance(int layer, Playing& p, float dt) {
    const AnimatorState& s = graph_->layers[layer].states[p.state];
    const float len = StateLength(s);
    const double from = p.n;
    const bool fresh = p.fresh;
    // Cleared before any event fires: a handler that calls Play replaces this same entry with a
    // fresh one, and clearing later would undo that.
    p.fresh = false;
    // Time counts in passes, not seconds: 0.5 s at state speed 2 over a length of 2 s adds 0.5.
    // The value is never wrapped, which the exit time test and the root motion wraps depend on.
    p.n += static_cast<double>(dt) * speed * s.speed / len;
    if (applyRootMotion && layer == 0) RootMotion(s, from, p.n, rootDelta_);
    // Events of the clip, or of the motion with the most weight in a blend tree.
    const AnimationClip* clip = s.clip.get();
    if (s.isBlendTree()) {
        std::vector<float> w;
        MotionWeights(s, w);
        clip = s.motions[std::max_element(w.begin(), w.end()) - w.begin()].clip.get();
    }
    if (!clip) return;
    const double L = clip->length;
    // A start just below zero puts an event at time 0 inside the interval for a state that was
    // just entered.
    const double a = fresh ? -1e-9 : from * L;
    // A handler may play another state; the rest of this pass's events still fire.
    clip->EventsBetween(a, p.n * L, [this](const AnimationEvent& e) { AnimEvents::Fire(gameObject(), e); });
}

void Animator::RootMotion(const AnimatorState& s, double fromN, double toN, Vector3& delta) const {
    auto clipDelta = [&](const AnimationClip& clip, float weight) {
        for (const AnimationCurve3& c : clip.curves) {
            if (!c.path.empty() || c.property != CurveProperty::LocalPosition) continue;
            const double L = clip.length, t0 = fromN * L, t1 = toN * L;
            // For a 2 s loop moving 1 unit per second, going from 1.8 s to 2.2 s gives 0.2 - 1.8 =
            // -1.6 here; the one wrap below adds 2, leaving the true 0.4.
            Vector3 d = c.Evaluate(clip.ClipTime(t1)) - c.Evaluate(clip.ClipTime(t0));
            if (clip.loop) {
                // Each wrap adds the whole way from the first key to the last.
                const double wraps = std::floor(t1 / L) - std::floor(t0 / L);
                d += (c.Evaluate(clip.length) - c.Evaluate(0)) * static_cast<float>(wraps);
            }
            delta += d * weight;
        }
    };
    if (!s.isBlendTree()) {
        if (s.clip) clipDelta(*s.clip, 1);
        return;
    }
    std::vector<float> w;
    MotionWeights(s, w);
    for (std::size_t i = 0; i < w.size(); ++i)
        if (w[i] > 0) clipDelta(*s.motions[i].clip, w[i]);
}

// All conditions must hold, so an empty list passes; such a transition is held back by its exit
// time alone.
bool Animator::ConditionsMet(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const ParamValue& v = params_[c.parameter];
        const AnimatorParameterType type = graph_->parameters[c.parameter].type;
        // Integers are compared as floats, so beyond 2^24 neighbouring values can count as equal.
        const float num = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = v.b; break;
            case ConditionMode::IfNot: ok = !v.b; break;
            case ConditionMode::Greater: ok = num > c.threshold; break;
            case ConditionMode::Less: ok = num < c.threshold; break;
            case ConditionMode::Equals: ok = num == c.threshold; break;
            case ConditionMode::NotEqual: ok = num != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::CheckTransitions(int layer) {
    LayerRun& r = layers_[layer];
    if (r.transitioning) return;
    const AnimatorLayer& l = graph_->layers[layer];
    // Transitions from any state are checked first, as they usually are the urgent ones.
    for (int pass = 0; pass < 2; ++pass)
        for (const AnimatorTransition& t : l.transitions) {
            // Pass 0 lets through only transitions with a negative from, pass 1 only the rest.
            // Within a pass the order in the list decides.
            if ((pass == 0) != (t.from < 0)) continue;
            if (t.from >= 0 && t.from != r.cur.state) continue;
            // Without this, an any-state transition whose condition stays true would restart its
            // own target again and again.
            if (t.from < 0 && t.to == r.cur.state) continue;
            // As n is unwrapped, an exit time of 0.75 is also met at 1.2, so a condition that
            // turns true in a later pass need not wait for 0.75 to come round.
            if (t.hasExitTime && r.cur.n < t.exitTime) continue;
            if (!ConditionsMet(t)) continue;
            StartTransition(layer, t.to, t.duration, &t);
            return;
        }
}

void Animator::StartTransition(int layer, int to, float duration, const AnimatorTransition* t) {
    LayerRun& r = layers_[layer];
    // Triggers are used up before the hooks below run, so one set again by a hook survives. Layers
    // are checked in order, so a later layer no longer sees a trigger used here. CrossFade passes
    // null and uses up none.
    if (t)
        for (const AnimatorCondition& c : t->conditions)
            if (graph_->parameters[c.parameter].type == AnimatorParameterType::Trigger) params_[c.parameter].b = false;
    if (r.transitioning) {  // a cross-fade over a cross-fade: the one coming in becomes current
        Exit(layer, r.cur.state);
        r.cur = r.next;
        r.transitioning = false;
    }
    if (duration <= 0) {
        Exit(layer, r.cur.state);
        r.cur = Playing{to, 0, true};
        Enter(layer, to);
        return;
    }
    r.next = Playing{to, 0, true};
    r.transitioning = true;
    r.elapsed = 0;
    r.duration = duration;
    // In a timed fade the new state's enter comes now, while the old state's exit waits until
    // Evaluate ends the fade or something interrupts it.
    Enter(layer, to);
}

// The default states are entered on the first step (or the first Play).
void Animator::Begin() {
    // Set before the hooks run, so a handler that calls Play does not come back into Begin.
    started_ = true;
    for (int l = 0; l < layerCount(); ++l) Enter(l, layers_[l].cur.state);
}

void Animator::Hooks(const std::vector<AnimationEvent>& hooks) {
    for (const AnimationEvent& h : hooks) AnimEvents::Fire(gameObject(), h);
}

void Animator::Enter(int layer, int state) {
    if (state < 0) return;
    const AnimatorState& s = graph_->layers[layer].states[state];
    Hooks(s.onEnter);
    onStateEnter.Raise(layer, s.name);
}

void Animator::Exit(int layer, int state) {
    if (state < 0) return;
    const AnimatorState& s = graph_->layers[layer].states[state];
    Hooks(s.onExit);
    onStateExit.Raise(layer, s.name);
}

void Animator::SamplePose(int layer, AnimationPose& pose) {
    const LayerRun& r = layers_[layer];
    const AnimatorLayer& l = graph_->layers[layer];
    const bool skipRoot = layer == 0;  // root movement is root motion, or nothing
    auto add = [&](const Playing& p, float weight) {
        const AnimatorState& s = l.states[p.state];
        const float len = StateLength(s);
        if (!s.isBlendTree()) {
            if (s.clip) pose.Add(*s.clip, s.clip->ClipTime(p.n * len), weight, skipRoot);
            return;
        }
        std::vector<float> w;
        MotionWeights(s, w);
        for (std::size_t i = 0; i < w.size(); ++i) {
            const AnimationClip& c = *s.motions[i].clip;
            // Each clip is sampled at the same fraction of its own length, which keeps them in
            // step: at n = 0.5 a 1 s clip is read at 0.5 s and a 2 s clip at 1 s.
            pose.Add(c, c.ClipTime(p.n * c.length), weight * w[i], skipRoot);
        }
    };
    if (r.transitioning) {
        const float u = r.duration > 0 ? Mathf::Clamp01(r.elapsed / r.duration) : 1;
        add(r.cur, 1 - u);
        add(r.next, u);
    } else {
        add(r.cur, 1);
    }
}

void Animator::Evaluate(float dt) {
    if (!graph_ || layers_.empty()) return;
    if (!started_) Begin();
    rootDelta_ = {};
    for (int l = 0; l < layerCount(); ++l) {
        LayerRun& r = layers_[l];
        Advance(l, r.cur, dt);
        if (r.transitioning) {
            Advance(l, r.next, dt);
            r.elapsed += dt;
            if (r.elapsed >= r.duration) {
                Exit(l, r.cur.state);
                // The incoming state keeps the time it gained during the fade, so it does not jump
                // back to its start.
                r.cur = r.next;
                r.transitioning = false;
            }
        }
        // Runs after the fade may have ended, so a follow-up transition can start in the same
        // step. At most one starts per layer, and its target first advances on the next step.
        CheckTransitions(l);
    }
    AnimationPose result, layerPose;
    for (int l = 0; l < layerCount(); ++l) {
        layerPose.Clear();
        SamplePose(l, layerPose);
        if (!graph_->layers[l].mask.empty()) layerPose.KeepOnly(graph_->layers[l].mask);
        // Layer 0 is the base and goes in at full weight whatever its stored weight; later layers
        // are laid over it in order.
        layerPose.OverlayOnto(result, l == 0 ? 1.0f : layers_[l].weight, transform(), paths_);
    }
    result.Apply(transform(), paths_);
    if (applyRootMotion && rootDelta_ != Vector3{})
        transform()->SetPosition(transform()->position() + transform()->rotation() * rootDelta_);
}

AnimatorStateInfo Animator::Info(int layer, const Playing& p) const {
    AnimatorStateInfo info;
    if (!graph_ || layer < 0 || layer >= layerCount() || p.state < 0) return info;
    const AnimatorState& s = graph_->layers[layer].states[p.state];
    info.layerName = graph_->layers[layer].name;
    info.name = s.name;
    info.normalizedTime = static_cast<float>(p.n);
    info.length = StateLength(s);
    info.speed = s.speed;
    info.valid = true;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    return layer >= 0 && layer < layerCount() ? Info(layer, layers_[layer].cur) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    // After a fade, next still holds old data, so it is reported only while transitioning.
    if (layer < 0 || layer >= layerCount() || !layers_[layer].transitioning) return {};
    return Info(layer, layers_[layer].next);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[layer].transitioning;
}

}  // namespace engine
