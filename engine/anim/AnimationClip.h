// A clip: keyframed curves on named child transforms and events at times. Loaded from
// asset JSON:
//   {"name": "Attack", "length": 0.5, "loop": true,
//    "curves": [{"path": "Body/Arm", "property": "localEulerAngles",
//                "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.5, "v": [0, 90, 0]}]}],
//    "events": [{"time": 0.2, "function": "ShootEvent"}, {"time": 0.4, "function": "Step", "int": 1}]}
// Properties: localPosition, localEulerAngles, localScale. Path "" is the animated object.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/Vector3.h"

namespace engine {

enum class CurveProperty { LocalPosition, LocalEulerAngles, LocalScale };

struct Keyframe {
    float time = 0;
    Vector3 value;
};

struct AnimationCurve3 {
    std::string path;
    CurveProperty property = CurveProperty::LocalPosition;
    std::vector<Keyframe> keys;  // by time
    Vector3 Evaluate(float t) const;
};

struct AnimationEvent {
    float time = 0;
    std::string function;
    MethodArg argument;
};

class AnimationClip {
public:
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimationCurve3> curves;
    std::vector<AnimationEvent> events;

    // False (and `error` naming the file and place) for a refused file.
    static bool Parse(const std::string& text, const std::string& file, AnimationClip& out, std::string& error);

    // Clip time (seconds) of a playback time: wrapped when looping, held at the end otherwise.
    float ClipTime(double t) const { return ClipTime(t, loop); }
    float ClipTime(double t, bool looping) const;
    // Every event passed when the playback time goes from `from` to `to` (from < to, unwrapped),
    // once for each pass: a frame that spans two loops passes each event twice.
    void EventsBetween(double from, double to, const std::function<void(const AnimationEvent&)>& fn) const {
        EventsBetween(from, to, loop, fn);
    }
    void EventsBetween(double from, double to, bool looping, const std::function<void(const AnimationEvent&)>& fn) const;
};

}  // namespace engine
