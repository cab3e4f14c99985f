// An animator graph from asset JSON: parameters, layers, states (a clip or a 1-D blend tree
// on a float parameter), transitions on conditions, exit times and triggers.
//   {"parameters": [{"name": "Speed_f", "type": "float", "default": 0.5}, {"name": "IsAttack", "type": "bool"}],
//    "layers": [{"name": "TopMovement", "weight": 1, "defaultState": "Idle", "mask": ["Hips/Spine"],
//      "states": [{"name": "Idle", "clip": "anim/idle.json"},
//                 {"name": "Move", "blendTree": {"parameter": "Speed_f",
//                      "motions": [{"threshold": 0, "clip": "anim/back.json"}, {"threshold": 1, "clip": "anim/run.json"}]}},
//                 {"name": "Attack", "clip": "anim/attack.json", "speed": 1.5,
//                  "onEnter": [{"function": "OnAttackStart"}], "onExit": [{"function": "OnAttackEnd"}]}],
//      "transitions": [{"from": "Any", "to": "Attack", "conditions": [{"parameter": "IsAttack", "mode": "If"}]},
//                      {"from": "Attack", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0.1}]}]}
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;   // normalized time of the source state
    float duration = 0;   // seconds of cross-fade
};

struct BlendMotion {
    float threshold = 0;
    std::shared_ptr<const AnimationClip> clip;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // or a blend tree:
    int blendParameter = -1;
    std::vector<BlendMotion> motions;           // by threshold
    float speed = 1;
    std::vector<AnimationEvent> onEnter;
    std::vector<AnimationEvent> onExit;
    bool isBlendTree() const { return blendParameter >= 0; }
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    // Child paths this layer may move (each with everything under it); empty: all of them.
    std::vector<std::string> mask;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int FindState(const std::string& n) const;
};

class AnimatorController {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    int FindParameter(const std::string& n) const;
    int FindLayer(const std::string& n) const;

    // Clips are named by asset path and fetched through `loadClip`; false and `error` on a refused file.
    using ClipLoader = std::function<std::shared_ptr<const AnimationClip>(const std::string& id, std::string& error)>;
    static bool Parse(const std::string& text, const std::string& file, const ClipLoader& loadClip,
                      AnimatorController& out, std::string& error);
};

}  // namespace engine
