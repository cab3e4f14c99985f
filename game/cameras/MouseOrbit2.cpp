/*
 * Keeps yaw, pitch and wanted distance as state and rebuilds the camera's pose from them around
 * the target. Start seeds the angles from the current rotation, so the first step does not jump to
 * another heading. LateUpdate reads the input and hands it to Orbit, which does all the placing.
 */
#include "game/cameras/MouseOrbit2.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/GameController.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

ENGINE_REGISTER(MouseOrbit2) {
    t.Field("target", &MouseOrbit2::target);
    t.Field("distance", &MouseOrbit2::distance).Range(0, 1000);
    t.Field("xSpeed", &MouseOrbit2::xSpeed);
    t.Field("ySpeed", &MouseOrbit2::ySpeed);
    t.Field("yMinLimit", &MouseOrbit2::yMinLimit).Range(-360, 360);
    t.Field("yMaxLimit", &MouseOrbit2::yMaxLimit).Range(-360, 360);
    t.Field("distanceMin", &MouseOrbit2::distanceMin).Range(0, 1000);
    t.Field("distanceMax", &MouseOrbit2::distanceMax).Range(0, 1000);
    t.Field("dragButton", &MouseOrbit2::dragButton).Range(-1, 2);
}

// Wraps by one turn at most before limiting: with limits -20 and 80, 370 becomes 10 instead of
// sticking at 80.
float MouseOrbit2::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void MouseOrbit2::Start() {
    // A desktop view: phones have no mouse to orbit with.
    if (GameController::isMobile.get()) {
        SetEnabled(false);
        return;
    }
    const Vector3 e = transform()->eulerAngles();
    x = e.y;
    // Angles read back lie in [0, 360): a camera tilted up reads 350, which is -10 here.
    y = e.x > 180 ? e.x - 360 : e.x;
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    // Keeps physics from turning the body against the rotation set in Orbit.
    if (engine::Rigidbody* body = rb.get()) body->SetFreezeRotation(true);
    shownDistance = distance;
}

void MouseOrbit2::LateUpdate() {
    if (!target) return;
    // The button gates only the turning; the wheel zooms regardless.
    const bool held = dragButton < 0 || engine::Input::GetMouseButton(dragButton);
    Orbit(held ? engine::Input::GetAxis("Mouse X") : 0.0f, held ? engine::Input::GetAxis("Mouse Y") : 0.0f,
          engine::Input::GetAxis("Mouse ScrollWheel"));
}

void MouseOrbit2::Orbit(float mouseX, float mouseY, float wheel) {
    engine::Transform* t = target.get();
    if (!t) return;
    // Yaw also scales with distance: at speed 120, one unit of mouse movement turns 12 degrees at
    // distance 5 and 24 at distance 10, while pitch moves 2.4 at either.
    x += mouseX * xSpeed * distance * 0.02f;
    y -= mouseY * ySpeed * 0.02f;
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    distance = std::clamp(distance - wheel * 5, distanceMin, distanceMax);
    const Quaternion rotation = Quaternion::Euler(y, x, 0);
    const Vector3 from = t->position();
    shownDistance = distance;
    // In front of what is in between; the wanted distance stays for when the way is clear again.
    engine::RaycastHit hit;
    // Stops 0.2 short of the obstacle: a hit at 3 puts the camera at 2.8. The floor of 0 keeps a
    // very close hit from pushing it past the target to the other side.
    if (engine::Physics::Linecast(from, from + rotation * Vector3{0, 0, -distance}, hit))
        shownDistance = std::max(0.0f, hit.distance - 0.2f);
    transform()->SetRotation(rotation);
    transform()->SetPosition(from + rotation * Vector3{0, 0, -shownDistance});
}

}  // namespace game
