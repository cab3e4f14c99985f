// Orbits a target with the mouse on desktops: the mouse's sideways movement turns the yaw, its
// up and down movement the pitch (kept in [yMinLimit, yMaxLimit]), the wheel the distance (kept
// in [distanceMin, distanceMax]); something between the target and the camera brings it closer.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Rigidbody;
}

namespace game {

class MouseOrbit2 : public engine::Behaviour {
    ENGINE_COMPONENT(MouseOrbit2, engine::Behaviour)

    engine::Ref<engine::Transform> target;
    float distance = 5;
    float xSpeed = 120;
    float ySpeed = 120;
    float yMinLimit = -20;
    float yMaxLimit = 80;
    float distanceMin = 0.5f;
    float distanceMax = 15;
    // Only while this mouse button is held (-1: always); the view's buttons keep their clicks.
    int dragButton = 1;
    engine::Ref<engine::Rigidbody> rb;
    float x = 0, y = 0;
    // Where the camera stood last: nearer than `distance` while something is in between.
    float shownDistance = 0;

    static float ClampAngle(float angle, float min, float max);

    void Start() override;
    void LateUpdate() override;
    // One step from the given mouse movement and wheel; the frame's step feeds it the input's.
    void Orbit(float mouseX, float mouseY, float wheel);
};

}  // namespace game
