/*
 * Turns a view-projection matrix into six inward-facing planes and tests boxes against them.
 */
#include "engine/render/Frustum.h"

#include <cmath>

namespace engine {

Frustum Frustum::FromMatrix(const Matrix4x4& m) {
    Frustum f;
    auto row = [&](int r, float out[4]) {
        for (int c = 0; c < 4; ++c) out[c] = m.at(r, c);
    };
    float r0[4], r1[4], r2[4], r3[4];
    row(0, r0);
    row(1, r1);
    row(2, r2);
    row(3, r3);
    const float sign[6] = {1, -1, 1, -1, 1, -1};
    const float* axis[6] = {r0, r0, r1, r1, r2, r2};
    for (int i = 0; i < 6; ++i) {
        float p[4];
        // Clip space keeps -w <= x <= w, so row 3 plus row 0 gives the left plane and row 3 minus
        // row 0 the right.
        for (int c = 0; c < 4; ++c) p[c] = r3[c] + sign[i] * axis[i][c];
        float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (len < 1e-12f) len = 1;
        f.planes[i].normal = {p[0] / len, p[1] / len, p[2] / len};
        f.planes[i].distance = p[3] / len;
    }
    return f;
}

bool Frustum::Intersects(const Bounds& b) const {
    for (const Plane& p : planes) {
        // How far the box reaches along the normal: extents (1, 2, 3) and normal (0, 1, 0) give 2.
        float reach = std::fabs(p.normal.x) * b.extents.x + std::fabs(p.normal.y) * b.extents.y +
                      std::fabs(p.normal.z) * b.extents.z;
        if (Vector3::Dot(p.normal, b.center) + p.distance < -reach) return false;
    }
    // A box near a corner can pass while outside, which costs a draw but hides nothing.
    return true;
}

}  // namespace engine
