/*
 * Places the camera behind its target after the frame's updates, easing yaw, distance and height
 * separately. SeTarget takes over the horse's framing that those steps read, and SetType either
 * changes the base distance or starts a timed flight that bypasses following. Start connects the
 * view to the distance control.
 */
#include "game/cameras/HorseCamera.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "game/controls/GameInputController.h"
#include "game/vehicles/HorseController.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

ENGINE_REGISTER(HorseCamera) {
    t.Field("target", &HorseCamera::target);
    t.Field("initNearDistance", &HorseCamera::initNearDistance).Range(0, 100);
    t.Field("rotationDamping", &HorseCamera::rotationDamping).Range(0, 100);
    t.Field("distanceDamping", &HorseCamera::distanceDamping).Range(0, 100);
}

void HorseCamera::Start() {
    // Replaces whatever the field held before, its 5.5 default included.
    rotationDamping = 7;
    // The near / far control (V) swaps the follow distance while this camera is on.
    GameInputController::CameraDistanceToggleRequested->Subscribe(this, [this](engine::GameObject* cam) {
        if (cam == gameObject() && enabled() && target) SetType(typeOfCameraView == 0 ? 1 : 0);
    });
    GameInputController::CameraOfferAsked->Subscribe(
        this, [this](engine::GameObject* on, GameInputController::CameraOffer& offer) {
            // Or-ed in, so an offer already made by another subscriber is not cleared.
            if (on == gameObject()) offer.distanceToggle = offer.distanceToggle || (enabled() && target);
        });
}

// A target without a horse keeps the previous framing. The distance jumps to the framing's own
// value, then eases to the wanted one.
void HorseCamera::SeTarget(engine::Transform* t) {
    target = t;
    HorseController* horse = t ? t->GetComponent<HorseController>() : nullptr;
    if (horse) camFollowSettings = horse->camFollowSettings;
    distance = camFollowSettings.diastance;
    updateDistance(0);
}

void HorseCamera::Enable() {
    SetEnabled(true);
    transform()->SetParent(nullptr);
}

void HorseCamera::Disable() { SetEnabled(false); }

void HorseCamera::SetType(std::uint8_t type) {
    typeOfCameraView = type;
    if (type == 2) {
        // Start point and start time of the flight that LateUpdate interpolates.
        fixedCarPos = transform()->position();
        FixTime = engine::Time::time();
    } else if (type == 1) {
        initNearDistance = FarDistance;
    } else if (type == 0) {
        initNearDistance = NearDistance;
    }
}

// With the near base of 8, a coefficient of 0.5 asks for 12.
void HorseCamera::updateDistance(float carSpeedCoefficient) { wantedDistance = (carSpeedCoefficient + 1) * initNearDistance; }

void HorseCamera::LateUpdate() {
    deltaTime = engine::Time::deltaTime();
    const float step = deltaTime;
    engine::Transform* me = transform();
    if (typeOfCameraView == 2) {
        // The flight lasts one second: from height 3, a quarter second in, the camera is at height
        // 6.
        const float u = std::clamp(engine::Time::time() - FixTime, 0.0f, 1.0f);
        me->SetPosition(Vector3::Lerp(fixedCarPos, ArenaViewPoint, u));
        me->LookAt(ArenaLookPoint);
        return;
    }
    engine::Transform* t = target.get();
    if (!t) return;
    // The maxSpeed test guards the division; when it fails, the last wanted distance stays.
    if (HorseController* horse = t->GetComponent<HorseController>(); horse && horse->maxSpeed > 0)
        updateDistance(camFollowSettings.speedDistanceK * std::min(horse->speed() / horse->maxSpeed, 1.0f));
    // At damping 7, a 0.02 s frame closes 14 % of the yaw gap.
    const float yaw = engine::Mathf::LerpAngle(me->eulerAngles().y, t->eulerAngles().y, rotationDamping * step);
    // From where it is towards what is wanted, so it arrives (not from the rest distance each frame).
    distance = engine::Mathf::Lerp(distance, wantedDistance, distanceDamping * step);
    const float height = engine::Mathf::Lerp(me->position().y, t->position().y + camFollowSettings.height,
                                             HeightDamping * step);
    Vector3 at = t->position() - Quaternion::Euler(0, yaw, 0) * Vector3{0, 0, 1} * distance;
    at.y = height;
    me->SetPosition(at);
    me->LookAt(t->position() + Vector3{0, camFollowSettings.height, 0});
    // LookAt supplies the heading; its pitch is then overwritten, so the easing height does not
    // tilt the view.
    Vector3 e = me->localEulerAngles();
    e.x = camFollowSettings.angle;
    me->SetLocalEulerAngles(e);
}

}  // namespace game
