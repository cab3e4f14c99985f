// Column-major 4x4 matrix for transforms and projections.
#pragma once
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[col * 4 + row]

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Translate(Vector3 t) { return TRS(t, Quaternion::identity(), Vector3::one()); }
    // Left-handed perspective looking down +Z, depth mapped to [-1, 1].
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;       // with perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;    // affine
    Vector3 MultiplyVector(Vector3 v) const;
    void MultiplyPoint4(const float in[4], float out[4]) const;
    Matrix4x4 inverse() const;
};

}  // namespace engine
