/*
 * Builds transform and projection matrices, combines and inverts them, and applies them to points
 * and directions. Vectors are columns, so in a product A * B the right-hand matrix acts first. TRS
 * results keep a bottom row of 0, 0, 0, 1 and can use the cheaper MultiplyPoint3x4, while
 * Perspective results need the divide in MultiplyPoint.
 */
#include "engine/core/Matrix4x4.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    Matrix4x4 out;
    // Each column is where a scaled axis ends up, so scale acts before rotation and translation
    // comes last. A scale of 2 on X with a 90 degree turn about Z gives a first column of (0, 2,
    // 0).
    Vector3 cx = r * Vector3{s.x, 0, 0};
    Vector3 cy = r * Vector3{0, s.y, 0};
    Vector3 cz = r * Vector3{0, 0, s.z};
    out.m[0] = cx.x; out.m[1] = cx.y; out.m[2] = cx.z; out.m[3] = 0;
    out.m[4] = cy.x; out.m[5] = cy.y; out.m[6] = cy.z; out.m[7] = 0;
    out.m[8] = cz.x; out.m[9] = cz.y; out.m[10] = cz.z; out.m[11] = 0;
    out.m[12] = t.x; out.m[13] = t.y; out.m[14] = t.z; out.m[15] = 1;
    return out;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    Matrix4x4 out;
    // The cotangent of half the vertical angle; 90 degrees gives 1. Width is then divided by
    // aspect.
    float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    // A new matrix starts as identity, and the 1 left in the last corner would add to w, which
    // must be the view depth alone.
    for (float& v : out.m) v = 0;
    out.at(0, 0) = f / aspect;
    out.at(1, 1) = f;
    // With near 1 and far 3 these two terms are 2 and -3: z = 1 gives (2 - 3) / 1 = -1, and z = 3
    // gives (6 - 3) / 3 = 1.
    out.at(2, 2) = (farZ + nearZ) / (farZ - nearZ);
    out.at(2, 3) = -2.0f * farZ * nearZ / (farZ - nearZ);
    // Copies view depth into w, so the later divide shrinks distant things.
    out.at(3, 2) = 1.0f;
    return out;
}

// Maps each range linearly onto [-1, 1]: with l = 0 and r = 800, x = 0 gives -1 and x = 800 gives
// 1. The two ends of a range must differ. The bottom row stays that of identity, so no divide is
// needed.
Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f) {
    Matrix4x4 out;
    out.at(0, 0) = 2.0f / (r - l);
    out.at(1, 1) = 2.0f / (t - b);
    out.at(2, 2) = 2.0f / (f - n);
    out.at(0, 3) = -(r + l) / (r - l);
    out.at(1, 3) = -(t + b) / (t - b);
    out.at(2, 3) = -(f + n) / (f - n);
    return out;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(r, k) * o.at(k, c);
            out.at(r, c) = s;
        }
    return out;
}

// The arrays must not overlap, because later rows still read in after out has been written.
void Matrix4x4::MultiplyPoint4(const float in[4], float out[4]) const {
    for (int r = 0; r < 4; ++r) out[r] = at(r, 0) * in[0] + at(r, 1) * in[1] + at(r, 2) * in[2] + at(r, 3) * in[3];
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    float in[4] = {p.x, p.y, p.z, 1}, o[4];
    MultiplyPoint4(in, o);
    // A zero w is treated as 1, so such a point comes back undivided instead of as infinities.
    float w = o[3] == 0.0f ? 1.0f : o[3];
    return {o[0] / w, o[1] / w, o[2] / w};
}

// Skips the bottom row and the divide, so it is right only for affine matrices.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// Leaves out the translation column. Scale still applies, so a unit direction may come back with
// another length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

// Divides the adjugate by the determinant, which works for projections as well as for transforms.
Matrix4x4 Matrix4x4::inverse() const {
    const float* a = m;
    float inv[16];
    // Each entry is a signed 3x3 minor, already placed in transposed position; the division comes
    // at the end.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column, reusing four of the cofactors above.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 out;
    // A nearly singular matrix yields identity, with no sign to the caller. The limit is absolute:
    // a uniform scale of 1e-7 has determinant 1e-21 and falls under it.
    if (std::fabs(det) < 1e-20f) return out;
    float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i) out.m[i] = inv[i] * invDet;
    return out;
}

}  // namespace engine
