/*
 * Keeps a chase camera behind and above its target, easing the position and the pull-back and then
 * turning to look at the vehicle. LateUpdate does the work from state kept between frames: the
 * extra distance, the swing angle and whether the camera has been placed yet. Enable and SetTarget
 * clear that last flag, so the next frame jumps to its goal and does not glide in from an old
 * place. DesiredPosition works out the same spot with the extra distance unsmoothed.
 */
#include "game/cameras/CarCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/Vehicle.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

ENGINE_REGISTER(CarCamera) {
    t.Field("distance", &CarCamera::distance);
    t.Field("height", &CarCamera::height);
    t.Field("lookHeight", &CarCamera::lookHeight);
    t.Field("distancePerSpeed", &CarCamera::distancePerSpeed);
    t.Field("maxExtraDistance", &CarCamera::maxExtraDistance);
    t.Field("followSharpness", &CarCamera::followSharpness);
    t.Field("armedAimAhead", &CarCamera::armedAimAhead);
}

void CarCamera::Enable() {
    transform()->SetParent(nullptr);
    snapped_ = false;
    swing_ = 0;
    SetEnabled(true);
}

void CarCamera::Disable() { SetEnabled(false); }

void CarCamera::SetTarget(engine::Transform* t) {
    target = t;
    snapped_ = false;
}

namespace {
// The heading over the ground: the vehicle's forward flattened, so pitching and rolling do not toss the view.
Vector3 GroundForward(const engine::Transform* t) {
    Vector3 f = t->forward();
    f.y = 0;
    // A vehicle pointing straight up or down has almost no level part left to normalise, so its
    // yaw gives the heading.
    if (f.sqrMagnitude() < 1e-6f) f = Quaternion::Euler(0, t->eulerAngles().y, 0) * Vector3{0, 0, 1};
    return f.normalized();
}
}  // namespace

Vector3 CarCamera::DesiredPosition(float speed) const {
    const engine::Transform* t = target.get();
    if (!t) return transform()->position();
    const float extra = std::clamp(std::abs(speed) * distancePerSpeed, 0.0f, maxExtraDistance);
    const Vector3 back = Quaternion::Euler(0, swing_, 0) * (GroundForward(t) * -1.0f);
    return t->position() + back * (distance + extra) + Vector3{0, height, 0};
}

void CarCamera::LateUpdate() {
    engine::Transform* t = target.get();
    if (!t) return;
    const float dt = engine::Time::deltaTime();
    float speed = 0;
    if (auto* rb = t->GetComponent<engine::Rigidbody>()) speed = rb->velocity().magnitude();
    // At the default 0.12, a speed of 20 asks for 2.4 extra metres; from about 33.3 on, the limit
    // of 4 holds.
    const float wanted = std::clamp(speed * distancePerSpeed, 0.0f, maxExtraDistance);
    // The exponential makes the easing independent of frame rate: at sharpness 6 and 60 frames a
    // second k is about 0.095, and with no time passed it is 0.
    const float k = 1 - std::exp(-followSharpness * dt);
    extra_ += (wanted - extra_) * k;
    const float swingTo = lookBack ? 180.0f : 0.0f;
    // The step is limited both ways: at 360 degrees per second the half turn takes half a second.
    swing_ += std::clamp(swingTo - swing_, -swingSpeed * dt, swingSpeed * dt);
    const Vector3 back = Quaternion::Euler(0, swing_, 0) * (GroundForward(t) * -1.0f);
    const Vector3 goal = t->position() + back * (distance + extra_) + Vector3{0, height, 0};
    const Vector3 p = snapped_ ? Vector3::Lerp(transform()->position(), goal, k) : goal;
    snapped_ = true;
    transform()->SetPosition(p);
    Vector3 lookAt = t->position() + Vector3{0, lookHeight, 0};
    // back points away from the heading, so subtracting it looks ahead; it includes the swing, so
    // the look-back view aims behind the vehicle.
    if (const auto* v = t->GetComponent<Vehicle>(); v && v->Shootable()) lookAt = t->position() - back * armedAimAhead;
    const Vector3 look = lookAt - p;
    if (look.sqrMagnitude() > 1e-6f) transform()->SetRotation(Quaternion::LookRotation(look.normalized(), {0, 1, 0}));
}

}  // namespace game
