// An axis-aligned box in world space, as colliders report their extent.
#pragma once
#include "engine/core/Vector3.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 size;

    Bounds() = default;
    Bounds(Vector3 c, Vector3 s) : center(c), size(s) {}
    static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return Bounds((lo + hi) * 0.5f, hi - lo); }

    Vector3 extents() const { return size * 0.5f; }
    Vector3 min() const { return center - extents(); }
    Vector3 max() const { return center + extents(); }
    bool Contains(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    bool Intersects(const Bounds& o) const {
        Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    void Encapsulate(Vector3 p) { *this = FromMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
};

}  // namespace engine
