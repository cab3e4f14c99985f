// Axis-aligned box by centre and half-size: renderer and collider bounds, culling.
#pragma once
#include <cmath>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector3.h"

namespace engine {

// Stores centre and half-size and works out the corners on demand. The constructor and Expand take
// full sizes, so Expand(2) moves each face out by 1. Encapsulate rebuilds the box from the
// outermost corners. Contains and Intersects count the faces as inside, so boxes that only touch
// do intersect.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size
    constexpr Bounds() = default;
    constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}

    static constexpr Bounds FromMinMax(Vector3 lo, Vector3 hi) { return Bounds((lo + hi) * 0.5f, hi - lo); }

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 lo, Vector3 hi) {
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    void Encapsulate(const Bounds& b) { SetMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max())); }
    void Expand(float amount) { extents += Vector3::one() * (amount * 0.5f); }
    constexpr bool Contains(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    constexpr bool Intersects(const Bounds& b) const {
        Vector3 a0 = min(), a1 = max(), b0 = b.min(), b1 = b.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    // The box around this box after an affine transform.
    Bounds Transformed(const Matrix4x4& m) const {
        Bounds out;
        out.center = m.MultiplyPoint3x4(center);
        // Each new half-size sums the absolute matrix row times the old half-sizes, which reaches
        // the farthest corner without transforming all eight. Half-sizes (1, 1, 0) turned 45
        // degrees about z give about 1.41 in x and y. Without the absolute values, terms of
        // opposite sign would cancel and shrink the box.
        for (int r = 0; r < 3; ++r)
            out.extents[r] = std::fabs(m.at(r, 0)) * extents.x + std::fabs(m.at(r, 1)) * extents.y +
                             std::fabs(m.at(r, 2)) * extents.z;
        return out;
    }
};

}  // namespace engine
