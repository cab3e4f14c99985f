/*
 * Builds rotations from angles, axes and directions, blends and measures them, and turns them back
 * into Euler angles. Callers work in degrees, while the formulas use half angles in radians. A
 * quaternion and its negation are the same rotation, so the blends flip one operand and Angle
 * ignores the sign, which keeps to the shorter arc. A zero axis or forward direction gives
 * identity.
 */
#include "engine/core/Quaternion.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

namespace {
float WrapDegrees(float d) {
    // The remainder keeps its sign, so -30 stays -30 here and becomes 330 on the next line.
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative value plus 360 can round to exactly 360.
    if (d >= 360.0f) d -= 360.0f;
    // Values a hair below 360 from rounding read back as 0 so that round trips compare cleanly.
    if (d > 359.9999f) d = 0.0f;
    return d;
}
}  // namespace

Quaternion Quaternion::Euler(float pitchX, float yawY, float rollZ) {
    float hx = pitchX * Mathf::Deg2Rad * 0.5f, hy = yawY * Mathf::Deg2Rad * 0.5f, hz = rollZ * Mathf::Deg2Rad * 0.5f;
    Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    // eulerAngles undoes exactly this order, so the two must change together.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-10f) {
        // Looking straight along `up`: any right vector perpendicular to it will do.
        r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::forward(), f);
        if (r.sqrMagnitude() < 1e-10f) r = Vector3::Cross(Vector3::right(), f);
    }
    r = r.normalized();
    // Already unit length, since f and r are perpendicular unit vectors. The given up only steers
    // the result; this is the real one.
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Picks a branch whose divisor is well away from zero. A half turn about Y has trace -1 and
    // m11 = 1, so the third branch gets s = 4 and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return identity();
    // For opposite directions the cross product vanishes and the axis is undetermined, so any
    // perpendicular one serves: from X, or from Y when a itself lies along X.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // Cross product and 1 + cosine are the half-angle quaternion up to scale, so normalizing
    // replaces the trigonometry. At 90 degrees w goes from 1 to about 0.707.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

// A t outside 0 to 1 carries on along the same arc.
Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosom = Dot(a, b);
    if (cosom < 0) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float k0, k1;
    // For nearly equal rotations sinom approaches zero and the division would lose precision;
    // plain linear weights are close enough there.
    if (cosom > 0.9995f) {
        k0 = 1.0f - t;
        k1 = t;
    } else {
        float omega = std::acos(cosom);
        float sinom = std::sin(omega);
        k0 = std::sin((1.0f - t) * omega) / sinom;
        k1 = std::sin(t * omega) / sinom;
    }
    return Quaternion{a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1, a.w * k0 + b.w * k1}.normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

// Cheaper than Slerp, but the turning speed is not constant over t.
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::fabs(Dot(a, b));
    // Rounding can push the product just above 1, where acos gives NaN.
    d = d > 1.0f ? 1.0f : d;
    // Angles below about 0.16 degrees count as 0, which makes RotateTowards finish exactly on its
    // target.
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // The step becomes a fraction of the arc, 10 of 40 degrees giving 0.25, and is capped at 1 to
    // prevent overshoot.
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    // The sine of the pitch. Close to 1 in size, yaw and roll turn about the same axis and cannot
    // be told apart.
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float ex, ey, ez;
    if (std::fabs(sinX) > 0.999995f) {
        // Gimbal lock: pitch at +-90, fold roll into yaw.
        ex = std::copysign(90.0f, sinX);
        float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        ey = std::atan2(-m20, m00) * Mathf::Rad2Deg;
        ez = 0.0f;
    } else {
        ex = std::asin(sinX) * Mathf::Rad2Deg;
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * Mathf::Rad2Deg;
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * Mathf::Rad2Deg;
    }
    // Negative angles come back wrapped, so a pitch of -30 reads as 330.
    return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

}  // namespace engine
