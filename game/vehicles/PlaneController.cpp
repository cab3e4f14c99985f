/*
 * Feeds the pilot's stick and engine buttons to the fixed-wing model and caps the speed that comes
 * out. Each physics step goes in a set order: throttle, control surfaces, the model's step, then
 * the cap. All of it rests while the body is kinematic, and EnablePhysics switches that on
 * boarding, on loss of ownership and when a sleep delay ends. Propellers and engine sound follow
 * the seat calls instead, so they run on copies too.
 */
#include "game/vehicles/PlaneController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/FixedWingFlight.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/movesync/RotateObjest.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"

namespace game {

using engine::Vector3;

ENGINE_REGISTER(PlaneController) {
    t.Field("engineAudio", &PlaneController::engineAudio);
    t.Field("propellers", &PlaneController::propellers);
}

void PlaneController::Awake() {
    Vehicle::Awake();
    rb_ = GetComponent<engine::Rigidbody>();
    flight_ = GetComponent<engine::FixedWingFlight>();
    // The cap below must see the velocity after the model's forces, so the plane steps it.
    if (flight_) flight_->steppedByOwner = true;
    SpinPropellers(false);
}

void PlaneController::Start() {
    Vehicle::Start();
    if (!isMine()) EnablePhysics(false);
    else StartSleepTimer(FirstSleep);
}

void PlaneController::Update() {
    const bool mine = isMine();
    // isClone still holds the last frame's answer, so this fires once when the plane passes to
    // another peer, not on each frame as a copy.
    if (!mine && !isClone) OnOwnerTransfer(true);
    isClone = !mine;
}

void PlaneController::FixedUpdate() {
    engine::Rigidbody* body = rb_.get();
    if (!body || body->isKinematic) return;
    const float dt = engine::Time::deltaTime();
    // While flown, a held button moves the throttle by 0.6 * dt: 0.012 in a 0.02 s step, so from
    // closed to full takes about 1.7 s. Releasing the button leaves it where it is.
    const bool flown = isBusyByPlayer && Alive();
    // Nobody at the controls: the engine stops and the surfaces stand straight.
    throttle_ = flown ? std::clamp(throttle_ - liftForce * ThrottleRate * dt, 0.0f, 1.0f) : 0.0f;
    if (engine::FixedWingFlight* f = flight_.get()) {
        f->throttle = throttle_;
        // The stick's y pushes the nose down, the model's pitch input raises it, hence the minus.
        f->pitchInput = flown ? -delta.y : 0.0f;
        f->rollInput = flown ? delta.x : 0.0f;
        f->yawInput = flown ? delta.x * RudderShare : 0.0f;
        f->Step(dt);
    }
    // The cap holds for the velocity the step ends with: gravity is still to come in it.
    const Vector3 g = body->useGravity ? engine::Physics::gravity() * dt : Vector3{};
    // With gravity 10 and a 0.02 s step, g.y is -0.2. A dive at -46 would end at -46.2, so the
    // body is set to -44.8 and gravity brings it to exactly -45.
    const Vector3 after = body->velocity() + g;
    if (after.sqrMagnitude() > maxSpeed * maxSpeed) body->SetVelocity(after.normalized() * maxSpeed - g);
}

void PlaneController::EnablePhysics(bool enable) {
    SetPhysicsFlag(enable);
    if (engine::Rigidbody* body = rb_.get()) {
        body->isKinematic = !enable;
        body->useGravity = enable;
    }
    if (enable && isMine()) StartSleepTimer(SleepAfterSwitchOn);
}

void PlaneController::OnPlayerSitMeRPC(int playerViewId) {
    Vehicle::OnPlayerSitMeRPC(playerViewId);
    netservice::Network* net = netservice::Network::Current();
    netservice::NetworkView* rider = net ? net->FindView(playerViewId) : nullptr;
    if (isMine()) CancelSleepTimer();
    // The body is simulated on the rider's own peer only. If the plane is already ours, this
    // starts the sleep timer again, but DisablePhysics does nothing when it runs out with the seat
    // taken.
    EnablePhysics(rider && rider->isMine());
    isBusyByPlayer = true;
    if (engine::AudioSource* s = engineAudio.get(); s && !s->isPlaying()) s->Play();
    SpinPropellers(true);
}

void PlaneController::OnPlayerLeaveMeRPC() {
    Vehicle::OnPlayerLeaveMeRPC();
    liftForce = -1;
    delta = {};
    if (engine::AudioSource* s = engineAudio.get()) s->Stop();
    SpinPropellers(false);
    StartRoutine(AfterLeaving());
}

engine::Routine PlaneController::AfterLeaving() {
    co_await engine::Seconds(SleepAfterLeaving);
    // Two cases end the simulation: the plane is ours and still empty, or somebody boarded it
    // meanwhile and another peer owns it. If our own player is back in the seat, it stays on.
    if ((!isBusyByPlayer && isMine()) || (isBusyByPlayer && !isMine())) EnablePhysics(false);
}

void PlaneController::SpinPropellers(bool on) {
    for (const auto& p : propellers)
        if (p) p->SetEnabled(on);
}

}  // namespace game
