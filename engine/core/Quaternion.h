// Unit quaternion rotations. Euler angles are degrees applied roll (Z), then pitch (X),
// then yaw (Y); a positive pitch tilts the forward direction downward.
#pragma once
#include "engine/core/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion Euler(float pitchX, float yawY, float rollZ);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    static float Angle(Quaternion a, Quaternion b);
    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    // Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion normalized() const;

    constexpr Quaternion operator*(Quaternion b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y,
                w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x,
                w * b.w - x * b.x - y * b.y - z * b.z};
    }
    constexpr Vector3 operator*(Vector3 v) const {
        // v' = v + 2w(q x v) + 2 q x (q x v)
        Vector3 q{x, y, z};
        Vector3 t = Vector3::Cross(q, v) * 2.0f;
        return v + t * w + Vector3::Cross(q, t);
    }
};

}  // namespace engine
