// A small fixed-wing flight model of our own on a Rigidbody (Bullet has none): thrust along the
// nose, lift across the airflow from the angle of attack (with a stall), drag from the lift and
// the airframe, a keel that turns the flow along the fuselage, and control surfaces (elevator,
// ailerons, rudder) that turn the body harder the faster the air flows over them, against
// damping and a trim the airframe settles to. engine/physics/README.md explains the sums.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"

namespace engine {

class Rigidbody;

class FixedWingFlight : public Behaviour {
    ENGINE_COMPONENT(FixedWingFlight, Behaviour)

    // Airframe.
    float wingArea = 16;          // square metres
    float airDensity = 1.225f;    // kilograms per cubic metre
    float zeroAngleLift = 0.25f;  // lift coefficient with the wing along the flow
    float liftSlope = 5.5f;       // lift coefficient per radian of angle of attack
    float maxLift = 1.4f;         // lift coefficient at the stall
    float stallAngle = 15;        // degrees; past it the lift falls away
    float parasiteDrag = 0.03f;   // drag coefficient of the airframe
    float inducedDrag = 0.06f;    // drag coefficient per lift coefficient squared
    float keelArea = 5;           // square metres of side: turns the flow along the fuselage
    float maxThrust = 7000;       // newtons at full throttle
    // Control surfaces, as angular accelerations (radians per second²) at `referenceSpeed`,
    // growing with the square of the airspeed over it (up to twice).
    float referenceSpeed = 30;
    float elevatorPower = 2.5f;
    float aileronPower = 5;
    float rudderPower = 1.5f;
    // What the airframe does by itself: damping of its turning (per second), the pitch it
    // settles to (an angle of attack, degrees), how hard it turns into the flow and levels its wings.
    float pitchDamping = 4, rollDamping = 4, yawDamping = 3;
    float trimAngle = 2.5f;
    float pitchStability = 4, yawStability = 3, rollLevelling = 0.8f;

    // The pilot's inputs, read each fixed step: throttle 0..1; pitch -1..1 (nose up positive),
    // roll -1..1 (right wing down positive), yaw -1..1 (nose right positive).
    float throttle = 0;
    float pitchInput = 0, rollInput = 0, yawInput = 0;
    // Set by a vehicle that steps the model itself, so its own speed rules come after the forces.
    bool steppedByOwner = false;

    // Each fixed step (unless `steppedByOwner`): Step(fixed step).
    void FixedUpdate() override;
    // The forces and turns of one step, put into the body's velocities at once, so whatever
    // runs after it in the step sees the velocity the step will move by (gravity aside).
    void Step(float dt);

    // After the last step: speed through the air (m/s), angle of attack (degrees), lift and drag (N).
    float airspeed() const { return airspeed_; }
    float angleOfAttack() const { return alpha_; }
    float lift() const { return lift_; }
    float drag() const { return drag_; }
    // The lift coefficient for an angle of attack in degrees (with the stall).
    float LiftCoefficient(float alphaDegrees) const;

private:
    Rigidbody* body() const;
    float airspeed_ = 0, alpha_ = 0, lift_ = 0, drag_ = 0;
};

}  // namespace engine
