// What clips do to an object's child transforms: weighted samples gathered per layer, then
// written to the transforms found by path. Also the dispatch of clip events and state hooks.
#pragma once
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

class AnimationPose {
public:
    // Adds the clip at `clipTime` with a weight; the root's position curve is left out when asked.
    void Add(const AnimationClip& clip, float clipTime, float weight, bool skipRootPosition);
    // Lays this pose over `base` with a layer weight (1 replaces what this pose animates).
    void OverlayOnto(AnimationPose& base, float layerWeight, Transform* root, class TransformPaths& paths) const;
    void Apply(Transform* root, TransformPaths& paths) const;
    // Drops what lies outside the given child paths and their descendants ("" keeps everything).
    void KeepOnly(const std::vector<std::string>& paths);
    void Clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }

private:
    struct Entry {
        Vector3 sum;
        float weight = 0;
        Vector3 value() const { return weight > 0 ? sum / weight : sum; }
    };
    using Key = std::pair<std::string, int>;
    std::map<Key, Entry> entries_;
};

// Child transforms by path, found once and kept while they live.
class TransformPaths {
public:
    Transform* Find(Transform* root, const std::string& path);

private:
    std::unordered_map<std::string, Ref<Transform>> cache_;
};

namespace AnimEvents {
// Calls the event's method on every component of `target` that has it.
void Fire(GameObject* target, const AnimationEvent& e);
}  // namespace AnimEvents

Vector3 ReadProperty(Transform* t, CurveProperty p);

}  // namespace engine
