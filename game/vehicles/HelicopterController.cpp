#include "game/vehicles/HelicopterController.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/movesync/RotateObjest.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

ENGINE_REGISTER(HelicopterController) {
    t.Field("HelicopterSound", &HelicopterController::HelicopterSound);
    t.Field("heliBody", &HelicopterController::heliBody);
    t.Field("horizSpeed", &HelicopterController::horizSpeed).Range(0, 1000);
    t.Field("vertSpeed", &HelicopterController::vertSpeed).Range(0, 1000);
    t.Field("rotationSpeed", &HelicopterController::rotationSpeed).Range(0, 10000);
    t.Field("camPivot", &HelicopterController::camPivot);
    t.Field("rotors", &HelicopterController::rotors);
}

void HelicopterController::Awake() {
    Vehicle::Awake();
    rb_ = GetComponent<engine::Rigidbody>();
    SpinRotors(false);
}

void HelicopterController::Start() {
    Vehicle::Start();
    // A copy goes where the synchroniser puts it: its body must not fall or be pushed meanwhile.
    if (!isMine()) EnablePhysics(false);
    else StartSleepTimer(FirstSleep);
}

void HelicopterController::Update() {
    const bool mine = isMine();
    if (!mine && !isClone) OnOwnerTransfer(true);
    isClone = !mine;
}

void HelicopterController::FixedUpdate() {
    engine::Rigidbody* body = rb_.get();
    if (!body || body->isKinematic) return;
    engine::Transform* t = transform();
    const float dt = engine::Time::deltaTime();
    if (isBusyByPlayer && Alive()) {
        t->Rotate(Vector3{0, delta.x * dt * rotationSpeed, 0}, engine::Space::Self);
        Vector3 v = t->forward() * (delta.y * horizSpeed);
        v.y = vertSpeed * liftForce;
        body->SetVelocity(v);
    } else {
        // Nobody at the controls: the rotor is stopped, so it comes down and stops moving over the ground.
        Vector3 v = body->velocity();
        v.x = v.z = 0;
        body->SetVelocity(v);
    }
    body->SetAngularVelocity({});
    const Vector3 e = t->localEulerAngles();
    t->SetLocalEulerAngles({0, e.y, 0});
}

void HelicopterController::EnablePhysics(bool enable) {
    SetPhysicsFlag(enable);
    if (engine::Rigidbody* body = rb_.get()) {
        body->isKinematic = !enable;
        // The rotor holds it up while somebody flies it; an empty one falls.
        body->useGravity = !isBusyByPlayer;
    }
    if (enable && isMine()) StartSleepTimer(SleepAfterSwitchOn);
}

void HelicopterController::OnPlayerSitMeRPC(int playerViewId) {
    Vehicle::OnPlayerSitMeRPC(playerViewId);
    netservice::Network* net = netservice::Network::Current();
    netservice::NetworkView* rider = net ? net->FindView(playerViewId) : nullptr;
    if (isMine()) CancelSleepTimer();
    isBusyByPlayer = true;
    EnablePhysics(rider && rider->isMine());
    if (engine::AudioSource* s = HelicopterSound.get(); s && !s->isPlaying()) s->Play();
    SpinRotors(true);
}

void HelicopterController::OnPlayerLeaveMeRPC() {
    Vehicle::OnPlayerLeaveMeRPC();
    // A stick or a lift button held as the driver stepped out does not fly it on.
    delta = {};
    liftForce = 0;
    if (engine::AudioSource* s = HelicopterSound.get()) s->Stop();
    SpinRotors(false);
    if (engine::Rigidbody* body = rb_.get()) body->useGravity = true;
    StartRoutine(AfterLeaving());
}

engine::Routine HelicopterController::AfterLeaving() {
    co_await engine::Seconds(LevelAfterLeaving);
    if (!isBusyByPlayer && isMine()) {
        EnablePhysics(false);
        Level();
    } else if (isBusyByPlayer && !isMine()) {
        EnablePhysics(false);
    }
}

// World pitch and roll 0 for the body and its model.
void HelicopterController::Level() {
    for (engine::Transform* t : {transform(), heliBody ? heliBody->transform() : nullptr}) {
        if (!t) continue;
        t->SetRotation(Quaternion::Euler(0, t->eulerAngles().y, 0));
    }
}

void HelicopterController::SpinRotors(bool on) {
    for (const auto& r : rotors)
        if (r) r->SetEnabled(on);
}

}  // namespace game
