// A view into the world: projection settings, the viewport rectangle on the screen and the
// layers it sees. Projections between world, viewport and screen are plain math and work
// headless with the screen size of the world (Screen).
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Ray.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// The viewport rectangle in data: fractions of the screen, (0, 0) bottom-left.
struct CameraRect {
    ENGINE_STRUCT(CameraRect)
    float x = 0, y = 0, width = 1, height = 1;
    CameraRect() = default;
    CameraRect(const Rect& r) : x(r.x), y(r.y), width(r.width), height(r.height) {}
    operator Rect() const { return {x, y, width, height}; }
};

class Camera final : public Behaviour {
    ENGINE_COMPONENT(Camera, Behaviour)

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    float depth = 0;             // cameras draw from low to high depth
    int cullingMask = -1;        // layer bits; -1 sees every layer
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    CameraRect rect;

    // The enabled camera tagged "MainCamera"; null when there is none.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();
    static int allCamerasCount();

    // The viewport rectangle in pixels (clamped to the screen).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;  // camera space: +Z forward
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // Viewport: (0, 0) bottom-left, (1, 1) top-right of the camera's rectangle; z is the
    // distance in front of the camera along its forward axis (negative behind it).
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // Screen: pixels from the bottom-left corner of the screen; z as above.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // Rays start on the near plane and point away from the camera.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (static_cast<unsigned>(cullingMask) >> layer) & 1u; }

    // When enabled, with the object active.
    void OnEnable() override;
    // When disabled or destroyed.
    void OnDisable() override;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CameraClearFlags,
                  {{"Skybox", 0}, {"SolidColor", 1}, {"Depth", 2}, {"Nothing", 3}})
