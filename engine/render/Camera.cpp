/*
 * Keeps the world's list of enabled cameras and converts points between world, viewport and screen
 * space. World and screen conversions go through viewport space, and the distance z passes through
 * unchanged so that a point can be converted back. Pixel size and aspect come from the clamped
 * viewport rectangle, so a rectangle partly off the screen also changes the projection.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/platform/device/Screen.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

namespace {
// Held per world, so cameras and renderers of different worlds do not mix.
WorldLocal<RenderRegistry> registry{};
}  // namespace

RenderRegistry& RenderRegistry::Get() { return registry.get(); }

ENGINE_REGISTER(CameraRect) {
    t.Field("x", &CameraRect::x);
    t.Field("y", &CameraRect::y);
    t.Field("width", &CameraRect::width);
    t.Field("height", &CameraRect::height);
}

ENGINE_REGISTER(Camera) {
    // The range leaves out 0 and 180 degrees, where the tangent of the half angle used below is
    // zero or unbounded.
    t.Field("fieldOfView", &Camera::fieldOfView).Range(0.00001, 179);
    t.Field("nearClipPlane", &Camera::nearClipPlane).Range(0.0001, 1e7);
    t.Field("farClipPlane", &Camera::farClipPlane).Range(0.0001, 1e7);
    t.Field("orthographic", &Camera::orthographic);
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("depth", &Camera::depth);
    t.Field("cullingMask", &Camera::cullingMask);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("rect", &Camera::rect);
}

// If several enabled cameras carry the tag, the first in the registry's order wins.
Camera* Camera::main() {
    for (Camera* c : RenderRegistry::Get().cameras)
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

// This is the live list that OnEnable and OnDisable change; copy it before a loop that may switch
// cameras on or off.
const std::vector<Camera*>& Camera::allCameras() { return RenderRegistry::Get().cameras; }
int Camera::allCamerasCount() { return static_cast<int>(RenderRegistry::Get().cameras.size()); }

void Camera::OnEnable() { RenderRegistry::Join(RenderRegistry::Get().cameras, this); }
void Camera::OnDisable() { RenderRegistry::Leave(RenderRegistry::Get().cameras, this); }

// Clamps the edges rather than the size: x = -0.25 with width 0.5 on an 800 pixel screen runs from
// 0 to 0.25, giving 200 pixels from the left edge. A rectangle wholly outside comes out with zero
// size.
Rect Camera::pixelRect() const {
    float sw = float(Screen::width()), sh = float(Screen::height());
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return {x0 * sw, y0 * sh, std::max(0.0f, x1 - x0) * sw, std::max(0.0f, y1 - y0) * sh};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

// An empty rectangle gives 1, which keeps the divisions by aspect in the projections finite.
float Camera::aspect() const {
    Rect r = pixelRect();
    return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

// Uses unit scale in place of the transform's own, so a scaled object does not stretch the view or
// the distances measured in it.
Matrix4x4 Camera::cameraToWorldMatrix() const {
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().inverse(); }

// The vertical extent is given and the horizontal one follows from the aspect: an orthographic
// size of 5 at aspect 1.6 shows 16 by 10 units.
Matrix4x4 Camera::projectionMatrix() const {
    float a = aspect();
    if (orthographic)
        return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                                nearClipPlane, farClipPlane);
    return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

// Divides by half the view size at the point's depth, then moves -1..1 to 0..1. At 60 degrees and
// z = 10 the half height is about 5.77, so a point 5.77 up lands at y = 1. In perspective, points
// behind the camera come out mirrored, so check that z is positive before using x and y.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector2 ndc;
    if (orthographic) {
        float a = aspect();
        ndc = {v.x / (orthographicSize * a), v.y / orthographicSize};
    } else {
        float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        // Points on the camera plane have no projection; keep them finite and far out.
        float z = std::fabs(v.z) < 1e-7f ? (v.z < 0 ? -1e-7f : 1e-7f) : v.z;
        ndc = {v.x / (z * t * aspect()), v.y / (z * t)};
    }
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, v.z};
}

// The inverse of WorldToViewportPoint. In perspective the sideways offset grows with z, so z = 0
// gives the camera's position whatever x and y are.
Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1;
    Vector3 local;
    if (orthographic) {
        local = {nx * orthographicSize * aspect(), ny * orthographicSize, vp.z};
    } else {
        float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        local = {nx * vp.z * t * aspect(), ny * vp.z * t, vp.z};
    }
    return cameraToWorldMatrix().MultiplyPoint3x4(local);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 vp) const {
    Rect r = pixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

// A viewport without width or height gives 0 on that axis instead of dividing by zero.
Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

// Orthographic rays are parallel, while perspective rays run from the camera's position through
// the point on the near plane. The near distance must be above 0 there, or both points coincide
// and leave no direction.
Ray Camera::ViewportPointToRay(Vector3 vp) const {
    Vector3 onNear = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    if (orthographic) return Ray(onNear, transform()->forward());
    return Ray(onNear, onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace engine
