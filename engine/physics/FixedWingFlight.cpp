/*
 * Flies a rigid body as a fixed-wing aircraft by turning its velocity into thrust, lift, drag,
 * keel force and turning rates. Step does the work: it takes the flow angles from the velocity in
 * the body's axes, gets the lift coefficient from LiftCoefficient, then changes the body's linear
 * and angular velocity. FixedUpdate runs Step with the fixed time step unless steppedByOwner is
 * set; then the body flies only when something else calls Step.
 */
#include "engine/physics/FixedWingFlight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

ENGINE_REGISTER(FixedWingFlight) {
    t.Field("wingArea", &FixedWingFlight::wingArea).Range(0.01, 1e4);
    t.Field("airDensity", &FixedWingFlight::airDensity).Range(0, 100);
    t.Field("zeroAngleLift", &FixedWingFlight::zeroAngleLift).Range(-2, 2);
    t.Field("liftSlope", &FixedWingFlight::liftSlope).Range(0, 20);
    t.Field("maxLift", &FixedWingFlight::maxLift).Range(0, 5);
    // LiftCoefficient divides by this angle, so it must stay above zero.
    t.Field("stallAngle", &FixedWingFlight::stallAngle).Range(1, 45);
    t.Field("parasiteDrag", &FixedWingFlight::parasiteDrag).Range(0, 5);
    t.Field("inducedDrag", &FixedWingFlight::inducedDrag).Range(0, 5);
    t.Field("keelArea", &FixedWingFlight::keelArea).Range(0, 1e4);
    t.Field("maxThrust", &FixedWingFlight::maxThrust).Range(0, 1e7);
    t.Field("referenceSpeed", &FixedWingFlight::referenceSpeed).Range(1, 1e3);
    t.Field("elevatorPower", &FixedWingFlight::elevatorPower).Range(0, 100);
    t.Field("aileronPower", &FixedWingFlight::aileronPower).Range(0, 100);
    t.Field("rudderPower", &FixedWingFlight::rudderPower).Range(0, 100);
    t.Field("pitchDamping", &FixedWingFlight::pitchDamping).Range(0, 100);
    t.Field("rollDamping", &FixedWingFlight::rollDamping).Range(0, 100);
    t.Field("yawDamping", &FixedWingFlight::yawDamping).Range(0, 100);
    t.Field("trimAngle", &FixedWingFlight::trimAngle).Range(-20, 20);
    t.Field("pitchStability", &FixedWingFlight::pitchStability).Range(0, 100);
    t.Field("yawStability", &FixedWingFlight::yawStability).Range(0, 100);
    t.Field("rollLevelling", &FixedWingFlight::rollLevelling).Range(0, 100);
    t.Field("throttle", &FixedWingFlight::throttle).Range(0, 1);
}

Rigidbody* FixedWingFlight::body() const { return GetComponent<Rigidbody>(); }

void FixedWingFlight::FixedUpdate() {
    if (!steppedByOwner) Step(Time::fixedDeltaTime());
}

float FixedWingFlight::LiftCoefficient(float alphaDegrees) const {
    const float a = std::abs(alphaDegrees);
    const float sign = alphaDegrees < 0 ? -1.0f : 1.0f;
    float cl = zeroAngleLift + liftSlope * alphaDegrees * Mathf::Deg2Rad;
    // With a stall angle of 15, 20 degrees keeps two thirds of the lift at the stall and 30
    // degrees or more keeps none. Starting from the signed value at the stall avoids a jump there
    // on either side.
    if (a > stallAngle) {
        // Past the stall the wing lets go: the lift falls to nothing over another stall angle.
        const float atStall = zeroAngleLift + sign * liftSlope * stallAngle * Mathf::Deg2Rad;
        cl = atStall * std::max(0.0f, 1 - (a - stallAngle) / stallAngle);
    }
    return std::clamp(cl, -maxLift, maxLift);
}

void FixedWingFlight::Step(float dt) {
    Rigidbody* rb = body();
    // A skipped step also clears the readings, so they don't show values from an earlier flight.
    if (!rb || rb->isKinematic || dt <= 0 || !enabled()) {
        airspeed_ = alpha_ = lift_ = drag_ = 0;
        return;
    }
    const Transform* t = transform();
    const Quaternion rot = t->rotation();
    const Quaternion inv = Quaternion::Inverse(rot);
    const Vector3 v = rb->velocity();
    const Vector3 local = inv * v;
    const float speed = v.magnitude();
    airspeed_ = speed;
    const float q = 0.5f * airDensity * speed * speed;
    // Angles of the flow: attack in the plane's symmetry plane, sideslip across it; none while
    // the air does not come from ahead.
    const bool ahead = local.z > 0.5f;
    // Sinking gives a positive angle: a local velocity of (0, -2, 20) is about 5.7 degrees.
    const float alpha = ahead ? std::atan2(-local.y, local.z) : 0.0f;
    const float beta = ahead ? std::atan2(local.x, local.z) : 0.0f;
    alpha_ = alpha * Mathf::Rad2Deg;
    const float cl = ahead ? LiftCoefficient(alpha_) : 0.0f;
    const float mass = rb->mass;

    Vector3 force = t->forward() * (std::clamp(throttle, 0.0f, 1.0f) * maxThrust);
    if (speed > 0.01f) {
        const Vector3 flow = v / speed;
        // Lift is square to the flow, in the plane of the nose and the wings' up.
        Vector3 liftDir = Vector3::Cross(flow, t->right());
        // Flow almost along the wings leaves no usable direction; the tiny vector stays
        // unnormalized, so lift practically vanishes.
        if (liftDir.sqrMagnitude() > 1e-8f) liftDir = liftDir.normalized();
        lift_ = q * wingArea * cl;
        drag_ = q * wingArea * (parasiteDrag + inducedDrag * cl * cl);
        force = force + liftDir * lift_ - flow * drag_;
        // Drifting right makes beta positive, so this pushes left against the slip.
        force = force - t->right() * (q * keelArea * std::sin(beta));
    } else {
        lift_ = drag_ = 0;
    }
    // Scaling by dt and mass here ties the push to the dt passed in, whatever step the caller
    // uses.
    rb->AddForce(force * (dt / mass), ForceMode::VelocityChange);

    // Turning, in the body's own axes: +x pitches the nose down, +y yaws right, +z rolls left.
    const float authority = std::min(2.0f, (speed / referenceSpeed) * (speed / referenceSpeed));
    // The constant 0.2 keeps damping the spin even at a standstill, where authority is 0.
    const float damping = 0.2f + authority;
    Vector3 w = inv * rb->angularVelocity();
    const float bank = t->right().y;  // below 0: the right wing is down
    Vector3 acc;
    // An angle of attack above trim adds nose-down acceleration, which brings it back.
    acc.x = authority * (-std::clamp(pitchInput, -1.0f, 1.0f) * elevatorPower +
                         pitchStability * (alpha - trimAngle * Mathf::Deg2Rad)) -
            pitchDamping * damping * w.x;
    acc.y = authority * (std::clamp(yawInput, -1.0f, 1.0f) * rudderPower + yawStability * beta) - yawDamping * damping * w.y;
    // A low right wing makes bank negative, so levelling rolls left.
    acc.z = authority * (-std::clamp(rollInput, -1.0f, 1.0f) * aileronPower - rollLevelling * bank) -
            rollDamping * damping * w.z;
    // These are angular accelerations, so the body's inertia plays no part here.
    w = w + acc * dt;
    rb->SetAngularVelocity(rot * w);
}

}  // namespace engine
