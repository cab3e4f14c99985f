#include "game/character/JetPack.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "game/character/CharacterMotor.h"

namespace game {

ENGINE_REGISTER(JetPack) {
    t.Field("isRunning", &JetPack::isRunning);
    t.Field("fuelCount", &JetPack::fuelCount).Range(0, 1000);
    t.Field("jetFlames", &JetPack::jetFlames);
    t.Method("StartFlight", &JetPack::StartFlight);
    t.Method("StopFlight", &JetPack::StopFlight);
}

void JetPack::Awake() {
    myPlayer = GetComponentInParent<CharacterMotor>();
    if (myPlayer) myPlayer->myJetPack = this;
}

void JetPack::Start() {
    // The owner runs the start and stop calls locally, copies get them as remote calls.
    if (myPlayer) myPlayer->jetFlyingChanged.Subscribe(this, [this](bool on) { on ? StartEngine() : StopEngine(); });
    UpdateUI();
}

bool JetPack::Ours() const { return myPlayer && myPlayer->IsMine(); }

void JetPack::StartFlight() {
    if (!Ours() || isRunning) return;
    if (fuelCount <= 0) {
        NoticeRaised->Raise(NoFuelMessage);
        return;
    }
    // A dead or parked character does not take off.
    if (!myPlayer->IsAlive() || myPlayer->isPaused || myPlayer->isInCar()) return;
    myPlayer->OnStartJetFlying();
    isRunning = true;
}

void JetPack::StopFlight() {
    const bool flying = isRunning || (myPlayer && myPlayer->isJetFlying);
    isRunning = false;
    // Only a flight in progress is ended; the controls stop the jetpack on every death and pause.
    if (flying && Ours()) myPlayer->OnStopJetFlying();
}

void JetPack::Update() {
    if (!isRunning || !Ours()) return;
    // Death, pause mode and boarding end the flight, whoever noticed first.
    if (!myPlayer->IsAlive() || myPlayer->isPaused || myPlayer->isInCar()) {
        StopFlight();
        return;
    }
    fuelCount = std::max(0.0f, fuelCount - FuelPerSecond * engine::Time::deltaTime());
    myPlayer->vertVelocity = LiftSpeed;
    UpdateUI();
    if (fuelCount <= 0) {
        StopFlight();
        NoticeRaised->Raise(NoFuelMessage);
    }
}

void JetPack::AddFuel(float count) {
    fuelCount += count;
    UpdateUI();
}

void JetPack::StartEngine() {
    for (const auto& f : jetFlames)
        if (f) f->Play();
}

void JetPack::StopEngine() {
    for (const auto& f : jetFlames)
        if (f) f->Stop();
}

void JetPack::UpdateUI() {
    if (myPlayer && myPlayer->IsLocalPlayer()) FuelShown->Raise(fuelCount * GaugePerUnit);
}

}  // namespace game
