/*
 * Walks a ridden horse on the peer that owns it and shows its gait on every peer. Each frame the
 * distance covered since the last one gives a measured speed, and Update and HoofStep go by that
 * speed rather than by the inputs, so a copy moved by the network gallops like the owner's horse.
 * The inputs keep their last value until set again, which is why leaving and dying clear them.
 * Once the base class has pinned the rider, his legs are posed over the animator's result.
 */
#include "game/vehicles/HorseController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Time.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"

namespace game {

using engine::Vector3;

ENGINE_REGISTER(HorseController) {
    t.Field("characterController", &HorseController::characterController);
    t.Field("animator", &HorseController::animator);
    t.Field("hoofAudio", &HorseController::hoofAudio);
    t.Field("hoofClip", &HorseController::hoofClip);
    t.Field("camFollowSettings", &HorseController::camFollowSettings);
    t.Field("riderLegSpread", &HorseController::riderLegSpread).Range(-90, 90);
    t.Field("riderThighLift", &HorseController::riderThighLift).Range(-180, 180);
    t.Field("riderKneeBend", &HorseController::riderKneeBend).Range(-180, 180);
    t.Field("maxRotationSpeed", &HorseController::maxRotationSpeed).Range(0, 60);
    t.Method("HoofStep", &HorseController::HoofStep);
}

void HorseController::Awake() {
    if (!characterController) characterController = GetComponent<engine::CharacterController>();
    if (!animator) animator = GetComponentInChildren<engine::Animator>();
    // The base's own step too: the boarding peer's ownership request is answered there.
    Vehicle::Awake();
    prevPos = transform()->position();
}

void HorseController::Start() {
    if (engine::Animator* a = animator.get()) a->SetFloat("moveK", 0);
    // Taken again because the horse may have been placed elsewhere since Awake; an old position
    // would show as a burst of speed in the first frame.
    prevPos = transform()->position();
    Vehicle::Start();
}

void HorseController::SetAccel(float a) { accel = std::clamp(a, -1.0f, 1.0f); }
void HorseController::SetSteer(float s) { steer = std::clamp(s, -1.0f, 1.0f); }

void HorseController::Update() {
    const float dt = engine::Time::deltaTime();
    const Vector3 p = transform()->position();
    // The speed is measured before this frame's Move, so it shows the previous step. Falling and
    // backing count too, since it is a plain length. With a dt of 0 the last speed stays.
    if (dt > 0) currentSpeed = (p - prevPos).magnitude() / dt;
    prevPos = p;
    // Copies are placed by the synchroniser; walking them here as well would fight it.
    // On a sandbox beam the beam carries it: walking (and falling) would pull it off.
    if (isMine() && !heldOnBeam) Move(dt);
    if (engine::Animator* a = animator.get()) a->SetFloat("moveK", galloping() ? 1.0f : 0.0f);
}

void HorseController::LateUpdate() {
    Vehicle::LateUpdate();
    engine::GameObject* d = isBusyByPlayer ? driverObject() : nullptr;
    if (!d) return;
    // A character without this bone path keeps the pose his animator gave him.
    engine::Transform* hips = d->transform()->Find("Model/Hips");
    if (!hips) return;
    for (const auto& [side, sign] : {std::pair{"Left", -1.0f}, std::pair{"Right", 1.0f}}) {
        const std::string s = side;
        // The rotation is set outright, not added, so nothing builds up over the frames. With the
        // default figures the left thigh gets (-55, 0, -32) and the right one (-55, 0, 32).
        if (engine::Transform* thigh = hips->Find(s + "UpLeg"))
            thigh->SetLocalRotation(engine::Quaternion::Euler(riderThighLift, 0, sign * riderLegSpread));
        if (engine::Transform* knee = hips->Find(s + "UpLeg/" + s + "Leg"))
            knee->SetLocalRotation(engine::Quaternion::Euler(riderKneeBend, 0, 0));
    }
}

void HorseController::Move(float dt) {
    engine::CharacterController* cc = characterController.get();
    if (!cc || !cc->enabled() || dt <= 0) return;
    // At full steer, 2.1 * 60 = 126 degrees a second makes 2.52 degrees in a 0.02 s frame, and
    // -2.52 while backing. An accel of 0 counts as forward, so the horse can turn on the spot.
    const float turn = steer * TurnRate() * dt * (accel < 0 ? -1.0f : 1.0f);
    if (turn != 0) transform()->Rotate(Vector3{0, 1, 0}, turn, engine::Space::Self);
    // The argument is a speed, so unlike the turn it is not multiplied by dt. The call is made at
    // accel 0 as well, because gravity acts through it.
    cc->SimpleMove(transform()->forward() * (accel * maxSpeed));
}

void HorseController::HoofStep() {
    engine::AudioSource* s = hoofAudio.get();
    if (!s || hoofClip.empty() || !galloping()) return;
    s->PlayOneShot(hoofClip, 0.8f);
}

void HorseController::OnPlayerSitMeRPC(int playerViewId) {
    Vehicle::OnPlayerSitMeRPC(playerViewId);
    isBusyByPlayer = true;
}

void HorseController::OnPlayerLeaveMeRPC() {
    // Move runs on the owner whether or not somebody rides, so an input left over here would walk
    // the empty horse on.
    accel = 0;
    steer = 0;
    Vehicle::OnPlayerLeaveMeRPC();
    StartRoutine(StillNextFrame());
}

engine::Routine HorseController::StillNextFrame() {
    co_await engine::NextFrame();
    if (engine::Animator* a = animator.get()) a->SetFloat("moveK", 0);
}

// Replaces the base's crash: no explosion and no spin, just the dying animation and removal after
// 1.7 s. UpdateHp starts it at most once.
engine::Routine HorseController::Crash() {
    engine::GameObject* d = driverObject();
    auto* dv = d ? d->GetComponent<netservice::NetworkView>() : nullptr;
    // Only the peer whose character is in the saddle tells him to get off.
    if (isBusyByPlayer && dv && dv->isMine()) RiderMustLeave->Raise(this);
    SeatChanged->Raise(this, false);
    accel = steer = 0;
    if (engine::Animator* a = animator.get()) a->CrossFade("Die", DieFade);
    co_await engine::Seconds(WreckDestroyDelay);
    netservice::Network* net = netservice::Network::Current();
    netservice::NetworkView* v = networkView();
    // A map's own horse is no networked object: every peer removes its copy.
    if (v && net && net->inRoom() && !v->isSceneView()) {
        if (isMine()) net->Destroy(gameObject());
    } else {
        engine::Destroy(gameObject());
    }
}

}  // namespace game
