// Runs an animator graph on its object: parameters by name, states by name (also
// "Layer.State"), transitions, cross-fades, clip events, state hooks and root motion. It
// steps after every Update of the frame (as a routine), so parameters set in Update count
// in the same frame, and before LateUpdate, so bone posing there sees this frame's pose.
#pragma once
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationPose.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {

struct AnimatorStateInfo {
    std::string layerName;
    std::string name;
    float normalizedTime = 0;  // 1 per pass through the state's motion
    float length = 0;
    float speed = 1;
    bool valid = false;
    // True for the state's own name and for "Layer.State".
    bool IsName(const std::string& n) const { return valid && (n == name || n == layerName + "." + name); }
};

class Animator final : public Behaviour {
    ENGINE_COMPONENT(Animator, Behaviour)

    AssetRef controller;
    bool applyRootMotion = false;
    float speed = 1;

    void SetController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* graph() const { return graph_.get(); }

    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int v);
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool v);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    // Plays a state at once. Without a time, a state already playing goes on where it is.
    // Without a layer, "Layer.State" names the layer; a bare name is looked up in every layer.
    bool Play(const std::string& stateName, int layer = -1,
              float normalizedTime = std::numeric_limits<float>::quiet_NaN());
    bool CrossFade(const std::string& stateName, float duration, int layer = -1);

    int layerCount() const;
    int GetLayerIndex(const std::string& name) const;
    void SetLayerWeight(int layer, float w);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // One step of `dt` seconds: what the frame's routine calls; tests may call it directly.
    void Evaluate(float dt);

    Event<int, const std::string&> onStateEnter;  // layer, state
    Event<int, const std::string&> onStateExit;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct ParamValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Playing {
        int state = -1;
        double n = 0;       // normalized time, unwrapped
        bool fresh = true;  // entered since the last step: events at time 0 still to come
    };
    struct LayerRun {
        Playing cur, next;
        bool transitioning = false;
        float elapsed = 0, duration = 0;
        float weight = 1;
    };

    Routine Tick();
    int Param(const std::string& name, AnimatorParameterType type) const;
    bool ResolveState(const std::string& name, int layer, int& outLayer, int& outState) const;
    float StateLength(const AnimatorState& s) const;
    void MotionWeights(const AnimatorState& s, std::vector<float>& w) const;
    void Advance(int layer, Playing& p, float dt);
    bool ConditionsMet(const AnimatorTransition& t) const;
    void CheckTransitions(int layer);
    void StartTransition(int layer, int to, float duration, const AnimatorTransition* t);
    void Begin();
    void Enter(int layer, int state);
    void Exit(int layer, int state);
    void Hooks(const std::vector<AnimationEvent>& hooks);
    void SamplePose(int layer, AnimationPose& pose);
    void RootMotion(const AnimatorState& s, double fromN, double toN, Vector3& delta) const;
    AnimatorStateInfo Info(int layer, const Playing& p) const;

    std::shared_ptr<const AnimatorController> graph_;
    std::vector<ParamValue> params_;
    std::vector<LayerRun> layers_;
    TransformPaths paths_;
    Vector3 rootDelta_;
    bool started_ = false;
    RoutineHandle tick_;
    mutable std::set<std::string> warned_;
};

}  // namespace engine
