/*
 * Gathers weighted curve samples per child path and property, then writes the averages to the
 * transforms. Add accumulates samples, KeepOnly and OverlayOnto restrict and layer whole poses,
 * and Apply writes the result through TransformPaths, which remembers lookups. Nothing reaches a
 * transform before Apply. Clip events are dispatched here too, by method name.
 */
#include "engine/anim/AnimationPose.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

void AnimationPose::Add(const AnimationClip& clip, float t, float weight, bool skipRootPosition) {
    if (weight <= 0) return;
    for (const AnimationCurve3& c : clip.curves) {
        if (skipRootPosition && c.path.empty() && c.property == CurveProperty::LocalPosition) continue;
        Entry& e = entries_[{c.path, static_cast<int>(c.property)}];
        // The sum is later divided by the gathered weight: 10 at 0.25 and 20 at 0.75 give 17.5. A
        // property that only one clip animates keeps that clip's full value, however small the
        // weight.
        e.sum += c.Evaluate(t) * weight;
        e.weight += weight;
    }
}

void AnimationPose::KeepOnly(const std::vector<std::string>& paths) {
    auto inside = [&](const std::string& p) {
        // The slash test keeps "Body/Arm" for "Body" but drops "Body2". An empty list drops every
        // entry.
        for (const std::string& m : paths)
            if (m.empty() || p == m || (p.size() > m.size() && p.compare(0, m.size(), m) == 0 && p[m.size()] == '/'))
                return true;
        return false;
    };
    for (auto it = entries_.begin(); it != entries_.end();) it = inside(it->first.first) ? std::next(it) : entries_.erase(it);
}

Vector3 ReadProperty(Transform* t, CurveProperty p) {
    switch (p) {
        case CurveProperty::LocalPosition: return t->localPosition();
        case CurveProperty::LocalEulerAngles: return t->localEulerAngles();
        case CurveProperty::LocalScale: return t->localScale();
    }
    return {};
}

void AnimationPose::OverlayOnto(AnimationPose& base, float w, Transform* root, TransformPaths& paths) const {
    for (const auto& [key, e] : entries_) {
        const Vector3 v = e.value();
        // The value underneath is the base pose's or, if the base lacks this property, the
        // transform's current one. It must be read before entries_[key] below, which would insert
        // an empty entry.
        auto it = base.entries_.find(key);
        Vector3 under;
        if (it != base.entries_.end()) under = it->second.value();
        else if (Transform* t = paths.Find(root, key.first)) under = ReadProperty(t, static_cast<CurveProperty>(key.second));
        else continue;
        Entry& out = base.entries_[key];
        // With 10 underneath, 30 on top and w = 0.25 the result is 15. Setting the weight to 1
        // makes value() return it unchanged.
        out.sum = under + (v - under) * w;
        out.weight = 1;
    }
}

void AnimationPose::Apply(Transform* root, TransformPaths& paths) const {
    for (const auto& [key, e] : entries_) {
        Transform* t = paths.Find(root, key.first);
        if (!t) continue;
        const Vector3 v = e.value();
        switch (static_cast<CurveProperty>(key.second)) {
            case CurveProperty::LocalPosition: t->SetLocalPosition(v); break;
            case CurveProperty::LocalEulerAngles: t->SetLocalEulerAngles(v); break;
            case CurveProperty::LocalScale: t->SetLocalScale(v); break;
        }
    }
}

Transform* TransformPaths::Find(Transform* root, const std::string& path) {
    if (path.empty()) return root;
    auto it = cache_.find(path);
    // An entry whose transform is gone, or was never found, is looked up again. The cache is keyed
    // by path alone, so one instance must serve a single root.
    if (it != cache_.end() && it->second) return it->second.get();
    Transform* t = root->Find(path);
    cache_[path] = t;
    return t;
}

namespace AnimEvents {
void Fire(GameObject* target, const AnimationEvent& e) {
    if (!target || target->isDestroyed()) return;
    // A called method may add or remove components, so the loop runs over a copy of references and
    // checks each one again before its call.
    std::vector<Ref<Component>> comps;
    for (auto& c : target->components()) comps.emplace_back(c.get());
    bool received = false;
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c || c->isDestroyed()) continue;
        if (const MethodInfo* m = c->GetTypeInfo().FindMethod(e.function)) {
            m->call(c, e.argument);
            received = true;
        }
    }
    if (!received) Log::Warning("animation event \"", e.function, "\" has no receiver on \"", target->name, "\"");
}
}  // namespace AnimEvents

}  // namespace engine
