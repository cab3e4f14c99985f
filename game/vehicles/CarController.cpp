/*
 * Drives a vehicle on the peer that owns it and mirrors it on the others. On the owner MoveCar
 * hands the inputs to WheeledVehicle each physics step, and OnSerializeNetworkView sends position,
 * angles, steering and squared speed; a copy passes what it reads to smoothMove and to
 * CarCloneAssist, which turns the tyres itself. EnablePhysics moves a vehicle between the two
 * modes and must keep simulation, rigidbody, under collider and tyres in agreement. Boarding
 * switches the simulation on for the rider's own peer, and leaving switches it off after a delay.
 */
#include "game/vehicles/CarController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GeneralUtils.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheeledVehicle.h"
#include "game/movesync/SmoothMove.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

ENGINE_REGISTER(CarController) {
    t.Field("wheelType", &CarController::wheelType);
    t.Field("wheelWidth", &CarController::wheelWidth);
    t.Field("FrontWheelPivots", &CarController::FrontWheelPivots);
    t.Field("BackWheelPivots", &CarController::BackWheelPivots);
    t.Field("mainCollider", &CarController::mainCollider);
    t.Field("engineAudio", &CarController::engineAudio);
    t.Field("engineIdlePitch", &CarController::engineIdlePitch).Range(0.1f, 4);
    t.Field("engineTopPitch", &CarController::engineTopPitch).Range(0.1f, 4);
    t.Field("engineIdleVolume", &CarController::engineIdleVolume).Range(0, 1);
    t.Field("engineTopVolume", &CarController::engineTopVolume).Range(0, 1);
    t.Field("engineTopSpeed", &CarController::engineTopSpeed).Range(0.1f, 100);
    t.Field("shadowProjector", &CarController::shadowProjector);
}

ENGINE_REGISTER(MotoController) {}

ENGINE_REGISTER(CarCloneAssist) {
    t.Field("FrontWheelBodyes", &CarCloneAssist::FrontWheelBodyes);
    t.Field("BackWheelBodies", &CarCloneAssist::BackWheelBodies);
    t.Field("wheelPivot", &CarCloneAssist::wheelPivot);
}

void CarController::Awake() {
    Vehicle::Awake();
    vp_ = GetComponent<engine::WheeledVehicle>();
    carCloneAssist_ = GetComponent<CarCloneAssist>();
    // Holds the body up at tyre height while the wheels are out of the simulation.
    engine::BoxCollider* main = mainCollider.get();
    const float radius = vp_ ? vp_->wheelRadius : 0.35f;
    engine::Transform* rest = carCloneAssist_ && carCloneAssist_->wheelPivot ? carCloneAssist_->wheelPivot.get() : nullptr;
    const float restY = rest ? transform()->InverseTransformPoint(rest->position()).y : 0.0f;
    engine::GameObject* under = engine::GameObject::Create("UnderCollider", transform());
    under->SetLayer(gameObject()->layer());
    auto* box = under->AddComponent<engine::BoxCollider>();
    const Vector3 mainSize = main ? main->size : Vector3{1.8f, 1, 4};
    box->center = {0, restY, 0};
    // With the fallback sizes this is 0.34 * 1.8 = 0.61 wide, 2 * 0.35 = 0.7 high and 0.6 * 4 =
    // 2.4 long. Centred at restY, its underside lies one wheel radius below the pivot, level with
    // the bottom of a resting tyre.
    box->size = {0.34f * mainSize.x, 2 * radius, 0.6f * mainSize.z};
    underCollider_ = box;
    if (shadowProjector) shadowProjector->SetActive(false);
}

void CarController::Start() {
    Vehicle::Start();
    StartRoutine(CarStartUp());
}

engine::Routine CarController::CarStartUp() {
    co_await engine::NextFrame();  // the base start-up has run
    EnablePhysics(isMine());
    if (isMine()) StartSleepTimer(FirstSleep);
    co_await engine::NextFrame();
}

float CarController::speed() const {
    if (vp_ && vp_->enabled() && physicsOn()) return vp_->speed();
    // The stream carries the squared speed, so a received 100 means 10 here.
    return std::sqrt(streamedSpeed_);
}

// Feeds both the stream and the engine sound. A copy returns what it last received; the owner
// gives 0 while the simulation is off or the driver only brakes, which stops the tyres on the
// copies. The clamp fits the value into one byte and caps the streamed speed at about 16.
float CarController::streamSpeedSqr() const {
    engine::WheeledVehicle* v = vp_.get();
    if (!isMine() || !v) return streamedSpeed_;
    if (!physicsOn()) return 0;
    if (v->accelInput == 0 && v->brakeInput != 0) return 0;
    return std::clamp(v->sqrVelMag(), 0.0f, 255.0f);
}

void CarController::Update() {
    const bool mine = isMine();
    // isClone still holds the last frame's answer, so the transfer runs when ownership is found
    // lost, not on each frame of a copy.
    if (!mine && !isClone) OnOwnerTransfer(true);
    isClone = !mine;
    UpdateEngineSound();
}

void CarController::UpdateEngineSound() {
    engine::AudioSource* s = engineAudio.get();
    if (!s) return;
    // The owner runs the engine with the simulation; a copy has its simulation off, so it runs
    // the engine while someone drives.
    if (!isMine()) {
        const bool running = isBusyByPlayer && Alive();
        if (running && !s->isPlaying()) s->Play();
        else if (!running && s->isPlaying()) s->Stop();
    }
    const float top = std::max(engineTopSpeed, 0.1f);
    // The value is a square, hence the root: with a top of 10, a value of 25 gives k = 0.5 and a
    // pitch halfway between idle and top. The floor of 0.1 above keeps the divisor from being
    // zero.
    const float k = std::clamp(std::sqrt(streamSpeedSqr()) / top, 0.0f, 1.0f);
    s->pitch = engineIdlePitch + (engineTopPitch - engineIdlePitch) * k;
    s->volume = engineIdleVolume + (engineTopVolume - engineIdleVolume) * k;
}

void CarController::FixedUpdate() { MoveCar(); }

void CarController::MoveCar() {
    engine::WheeledVehicle* v = vp_.get();
    if (!v || !isMine()) return;
    if (Alive() && isBusyByPlayer) {
        v->accelInput = accel;
        v->brakeInput = brake;
        v->steerInput = steer;
        v->handbrakeInput = ebrake;
    } else {
        // A dead or driverless car gets no throttle and IdleHandbrake; steerInput is not written
        // and stays at its last value.
        v->accelInput = 0;
        v->brakeInput = 0;
        v->handbrakeInput = IdleHandbrake;
    }
}

// The tyre models follow the simulation's wheels while it runs here.
void CarController::LateUpdate() {
    Vehicle::LateUpdate();
    engine::WheeledVehicle* v = vp_.get();
    CarCloneAssist* a = carCloneAssist_.get();
    if (!v || !a || !physicsOn() || v->wheelCount() == 0) return;
    // Counts wheels over both lists, front first, so the lists must follow the simulation's wheel
    // order: with two front tyres, the first back one is wheel 2. It advances for an empty entry
    // too, or the later tyres would take the wrong wheel.
    int i = 0;
    for (auto* list : {&a->FrontWheelBodyes, &a->BackWheelBodies})
        for (const auto& tyre : *list) {
            if (tyre && i < v->wheelCount()) tyre->SetPositionAndRotation(v->wheelPosition(i), v->wheelRotation(i));
            ++i;
        }
}

void CarController::EnablePhysics(bool enable) {
    SetPhysicsFlag(enable);
    if (CarCloneAssist* a = carCloneAssist_.get()) a->SetEnabled(!enable);
    if (engine::WheeledVehicle* v = vp_.get()) v->SetEnabled(enable);
    if (auto* rb = GetComponent<engine::Rigidbody>()) {
        // A copy goes where its stream says: kinematic, so neither gravity nor contacts fight it.
        const bool copy = !isMine() && !enable;
        // Simulated, the body is dynamic, even for a rider whose ownership has not come yet.
        // Switched off at the owner, it stays dynamic and rests on the under collider; only a
        // switched-off copy is kinematic.
        rb->isKinematic = copy;
        rb->useGravity = !copy;
    }
    // Either the wheels or this box holds the body up, so the two switches must stay opposite.
    if (engine::BoxCollider* u = underCollider_.get()) u->SetEnabled(!enable);
    if (CarCloneAssist* a = carCloneAssist_.get()) a->OnPhysicsToggle(enable);
    if (enable && isMine()) StartSleepTimer(SleepAfterSwitchOn);
    if (engine::AudioSource* s = engineAudio.get()) {
        if (enable && !s->isPlaying()) s->Play();
        else if (!enable) s->Stop();
    }
}

void CarController::DisablePhysics() {
    if (isBusyByPlayer) return;
    Vehicle::DisablePhysics();
    if (engine::AudioSource* s = engineAudio.get()) s->Stop();
}

void CarController::OnPlayerSitMeRPC(int playerViewId) {
    Vehicle::OnPlayerSitMeRPC(playerViewId);
    netservice::Network* net = netservice::Network::Current();
    netservice::NetworkView* rider = net ? net->FindView(playerViewId) : nullptr;
    if (isMine()) {
        CancelSleepTimer();
        if (engine::AudioSource* s = engineAudio.get(); s && !s->isPlaying()) s->Play();
        if (shadowProjector) shadowProjector->SetActive(true);
    }
    // Our own rider drives here even before the ownership has come.
    if (rider && rider->isMine()) EnablePhysics(true);
    isBusyByPlayer = true;
    OnRiderChanged(true);
}

void CarController::OnPlayerLeaveMeRPC() {
    Vehicle::OnPlayerLeaveMeRPC();
    ebrake = 1;
    if (shadowProjector) shadowProjector->SetActive(false);
    OnRiderChanged(false);
    // The simulation is not cut at once, so a car left while moving can still roll on for
    // SleepAfterLeaving.
    StartRoutine(AfterLeaving());
}

engine::Routine CarController::AfterLeaving() {
    co_await engine::Seconds(SleepAfterLeaving);
    // The state is read after the wait, as someone may have got in meanwhile. Free and ours, the
    // car goes to rest; driven on another peer, it becomes a copy here. If we drive it again, the
    // simulation stays on.
    if ((!isBusyByPlayer && isMine()) || (isBusyByPlayer && !isMine())) EnablePhysics(false);
    if (shadowProjector) shadowProjector->SetActive(false);
}

void CarController::UpdateHp(float newVal, int fromWho) { Vehicle::UpdateHp(newVal, fromWho); }

void CarController::OnCollisionEnter(const engine::Collision& c) {
    engine::WheeledVehicle* v = vp_.get();
    // The speed of the impact, from before the step stopped the car against the character.
    const Vector3 before = c.relativeVelocity * -1.0f;
    // Only the car's owner judges the hit, so a single peer deals the damage. The threshold is a
    // squared speed, like the value it is compared with.
    if (!isMine() || !v || !c.collider || before.sqrMagnitude() < RunOverSqrSpeed) return;
    if (!c.collider->CompareTag("Player")) return;
    auto* other = c.gameObject ? c.gameObject->GetComponent<netservice::NetworkView>() : nullptr;
    if (!other || other->isMine()) return;
    // One blow each: afterwards the car and that character pass through each other, and the car
    // goes on at the speed it had.
    if (mainCollider) engine::Physics::IgnoreCollision(mainCollider.get(), c.collider);
    if (auto* rb = GetComponent<engine::Rigidbody>()) rb->SetVelocity(before);
    // A driverless car still passes through the character but deals no damage.
    if (!isBusyByPlayer) return;
    engine::GameObject* d = driverObject();
    auto* dv = d ? d->GetComponent<netservice::NetworkView>() : nullptr;
    // The second argument is the driver's view id, or 0 when no driver object or view is found.
    if (IDamageReciver* r = FindDamageReciver(c.gameObject)) r->Damage(RunOverDamage, dv ? dv->ViewId() : 0);
}

void CarController::OnSerializeNetworkView(netservice::Stream& stream, const netservice::NetworkMessageInfo&) {
    if (stream.isWriting()) {
        // The send ticks lie on a 0.125 s grid and may come a frame early: that still counts as apart.
        const float now = engine::Time::unscaledTime();
        // A negative lastSendTime means nothing has been sent, so the first packet goes at once. A
        // tick that comes too soon returns before anything is written.
        if (lastSendTime >= 0 && now - lastSendTime < SendInterval - engine::Time::unscaledDeltaTime() - 1e-4f) return;
        lastSendTime = now;
        ++packetsWritten;
        const Vector3 p = transform()->position();
        const Vector3 e = transform()->eulerAngles();
        // Positions go in hundredths and angles in tenths: 12.34 travels as 1234, an angle of
        // 350.5 as 3505. The reader takes 16-bit values, which hold coordinates up to about 327.
        // Order and scales must match the reading side below.
        for (float f : {p.x * 100, p.y * 100, p.z * 100, e.x * 10, e.y * 10, e.z * 10})
            stream.SendNext(engine::GeneralUtils::ShortIt(f));
        engine::WheeledVehicle* v = vp_.get();
        const float steerIn = v ? v->steerInput : steer;
        stream.SendNext(engine::GeneralUtils::ShortIt(steerIn * 100));
        float sq = v ? streamSpeedSqr() : 0.0f;
        if (!v && accel == 0 && brake != 0) sq = 0;
        stream.SendNext(static_cast<std::uint8_t>(std::clamp(sq, 0.0f, 255.0f)));
        return;
    }
    std::int16_t px = 0, py = 0, pz = 0, ex = 0, ey = 0, ez = 0, st = 0;
    std::uint8_t sp = 0;
    // Everything is read into locals first, so a packet that ends early leaves the last target,
    // speed and steering untouched.
    if (!stream.ReceiveNext(px) || !stream.ReceiveNext(py) || !stream.ReceiveNext(pz) || !stream.ReceiveNext(ex) ||
        !stream.ReceiveNext(ey) || !stream.ReceiveNext(ez) || !stream.ReceiveNext(st) || !stream.ReceiveNext(sp))
        return;
    resPos = Vector3{float(px), float(py), float(pz)} * 0.01f;
    resRot = Vector3{float(ex), float(ey), float(ez)} * 0.1f;
    streamedSpeed_ = sp;
    if (smoothMove) smoothMove->AddStreamPack(resPos, Quaternion::Euler(resRot.x, resRot.y, resRot.z));
    if (CarCloneAssist* a = carCloneAssist_.get()) {
        a->steer = st * 0.01f;
        a->speed = sp;
    }
}

// ---- the copy's tyres ----

void CarCloneAssist::Awake() {
    car = GetComponent<CarController>();
    spins_.assign(FrontWheelBodyes.size() + BackWheelBodies.size(), 0.0f);
}

void CarCloneAssist::Start() {
    if (CarController* c = car.get())
        if (engine::AudioSource* s = c->engineAudio.get()) {
            // On the owner the engine sound is started once and left running, so it has to loop.
            s->loop = true;
            s->spatialBlend = 1;
            s->maxDistance = 12;
        }
}

void CarCloneAssist::Update() {
    CarController* c = car.get();
    // The owner's tyres are placed by CarController::LateUpdate from the simulated wheels.
    if (!c || c->isMine()) return;
    const float dt = engine::Time::deltaTime();
    int i = 0;
    for (auto* list : {&FrontWheelBodyes, &BackWheelBodies}) {
        // Only the front tyres take the steering turn. It is applied outside the spin, so the axle
        // swings with the wheel.
        const bool front = list == &FrontWheelBodyes;
        for (const auto& tyre : *list) {
            if (i >= int(spins_.size())) spins_.resize(i + 1, 0.0f);
            // Wrapped at 360 so the angle keeps its precision over a long drive: 350 plus 20
            // becomes 10.
            spins_[i] = std::fmod(spins_[i] + speed * dt * SpinDegrees, 360.0f);
            // Our tyre models turn about their own x, the axle; all of them face the same way.
            if (tyre)
                tyre->SetLocalRotation(Quaternion::Euler(0, front ? steer * SteerDegrees : 0, 0) *
                                       Quaternion::Euler(spins_[i], 0, 0));
            ++i;
        }
    }
}

void CarCloneAssist::OnPhysicsToggle(bool enable) {
    CarController* c = car.get();
    engine::Transform* carT = c ? c->transform() : transform();
    const float restY = wheelPivot ? carT->InverseTransformPoint(wheelPivot->position()).y : 0.0f;
    for (auto* list : {&FrontWheelBodyes, &BackWheelBodies})
        for (const auto& tyre : *list) {
            if (!tyre) continue;
            if (enable) {
                tyre->SetLocalPosition({});
                continue;
            }
            Vector3 local = carT->InverseTransformPoint(tyre->position());
            // Only the height changes: a tyre at (0.8, 0.1, 1.3) with restY at -0.2 goes to (0.8,
            // -0.2, 1.3). Working in the car's own space takes out the suspension travel left by
            // the simulation even when the car stands on a slope.
            local.y = restY;
            tyre->SetPosition(carT->TransformPoint(local));
            tyre->SetLocalRotation(Quaternion::identity());
        }
}

}  // namespace game
