// Cars, motorbikes and the propeller car: a Vehicle on a wheeled simulation fed four inputs
// each physics step on the owner, streaming its pose at most every 0.13 s to the copies,
// whose tyres CarCloneAssist turns; it hurts the characters it runs into.
#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/WheeledVehicle.h"
#include "game/vehicles/Vehicle.h"

namespace game {

class CarCloneAssist;

class CarController : public Vehicle {
    ENGINE_COMPONENT(CarController, Vehicle)

    static constexpr float SendInterval = 0.13f;
    static constexpr float RunOverSqrSpeed = 4;
    static constexpr float RunOverDamage = 50;
    static constexpr float IdleHandbrake = 0.8f;
    static constexpr float FirstSleep = 2;
    static constexpr float SleepAfterSwitchOn = 4;
    static constexpr float SleepAfterLeaving = 4;

    WheelType wheelType = WheelType::Wheel1;
    float wheelWidth = 0.3f;
    std::vector<engine::Ref<engine::Transform>> FrontWheelPivots;
    std::vector<engine::Ref<engine::Transform>> BackWheelPivots;
    engine::Ref<engine::BoxCollider> mainCollider;  // the body's box, the one that runs characters over
    engine::Ref<engine::AudioSource> engineAudio;
    // The engine's note and loudness climb from idle to top as the speed goes from 0 to
    // engineTopSpeed (m/s); every peer reads the speed the stream carries, so they agree.
    float engineIdlePitch = 0.8f;
    float engineTopPitch = 1.8f;
    float engineIdleVolume = 0.5f;
    float engineTopVolume = 1;
    float engineTopSpeed = 16;
    engine::Ref<engine::GameObject> shadowProjector;

    float accel = 0, steer = 0, brake = 0, ebrake = 0;
    engine::Vector3 resPos, resRot;
    float lastSendTime = -1;
    int packetsWritten = 0;

    engine::WheeledVehicle* vp() const { return vp_.get(); }
    CarCloneAssist* cloneAssist() const { return carCloneAssist_.get(); }
    engine::BoxCollider* underCollider() const { return underCollider_.get(); }
    // Metres per second along the heading: the simulation's on the owner, the stream's on copies.
    float speed() const;
    // The stream's speed value: the squared speed clamped to [0, 255], 0 while braking with the
    // accelerator released; on a copy, the last one received.
    float streamSpeedSqr() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnSerializeNetworkView(netservice::Stream& stream, const netservice::NetworkMessageInfo& info) override;

    void EnablePhysics(bool enable) override;
    void DisablePhysics() override;
    void OnPlayerSitMeRPC(int playerViewId) override;
    void OnPlayerLeaveMeRPC() override;
    void UpdateHp(float newVal, int fromWho) override;

protected:
    virtual void OnRiderChanged(bool seated) {}

private:
    engine::Routine CarStartUp();
    engine::Routine AfterLeaving();
    void MoveCar();
    void UpdateEngineSound();
    engine::Ref<engine::WheeledVehicle> vp_;
    engine::Ref<CarCloneAssist> carCloneAssist_;
    engine::Ref<engine::BoxCollider> underCollider_;
    float streamedSpeed_ = 0;
};

// Motorbikes drive as cars do; their rider stays in reach of bullets.
class MotoController : public CarController {
    ENGINE_COMPONENT(MotoController, CarController)
};

// The copy's tyres: steered and spun from the stream; at rest height while the simulation is off.
class CarCloneAssist : public engine::Behaviour {
    ENGINE_COMPONENT(CarCloneAssist, engine::Behaviour)

    static constexpr float SteerDegrees = 32;
    static constexpr float SpinDegrees = 900;

    float speed = 0;  // the stream's squared speed
    float steer = 0;
    std::vector<engine::Ref<engine::Transform>> FrontWheelBodyes;
    std::vector<engine::Ref<engine::Transform>> BackWheelBodies;
    engine::Ref<engine::Transform> wheelPivot;
    engine::Ref<CarController> car;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnPhysicsToggle(bool enable);
    float spin(int i) const { return i < int(spins_.size()) ? spins_[i] : 0; }

private:
    std::vector<float> spins_;
};

}  // namespace game
