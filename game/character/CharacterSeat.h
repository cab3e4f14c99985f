// The character's side of a vehicle seat: the offer of a vehicle whose sensing zone it walks
// into, boarding and getting out on every peer ("OnEnterCarRPC", "OnLeaveCarRPC"), letting go
// of a vehicle that is destroyed under it, and the destroyer's experience for a wreck. It keeps
// the state (`myCar`, `isInCar`, `mySittingCarViewId`; the motor reads it); the motor keeps the events.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldLocal.h"
#include "netservice/client/NetworkMessageInfo.h"

namespace game {

class CharacterMotor;
class Vehicle;

class CharacterSeat : public engine::Behaviour {
    ENGINE_COMPONENT(CharacterSeat, engine::Behaviour)

    // Our character entered (true) or left (false) a free vehicle's sensing zone: the get-in button.
    static inline engine::WorldLocal<engine::Event<CharacterMotor*, bool>> CarOffered;
    static constexpr float LeaveCarHeight = 2.0f;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // On the owner: board the vehicle (asking for it when it is not ours) / get out.
    void OnEnterCar(Vehicle* car);
    void OnLeaveCar(Vehicle* car);
    // On every peer.
    void OnEnterCarRPC(int carViewId, const netservice::NetworkMessageInfo& info);
    void OnLeaveCarRPC(int carViewId);
    // A newcomer learns that the character already sits (from the character's own state).
    void SitFromState(int carViewId);

    CharacterMotor* motor() const;
    // Our character stands in the sensing zone of a free vehicle (the get-in button is up).
    bool offered = false;
    engine::Ref<Vehicle> myCar;  // offered for boarding, or boarded
    int mySittingCarViewId = -1;
    bool isInCar = false;

private:
    void Sit(Vehicle* car);
    // Off the vehicle here only: unparented, 2 units above it, upright, facing its heading.
    void StepOff(Vehicle* car, bool placeAbove);
    // The legs sit while in a seat (the animator's "InCar_b"), on every peer.
    void SitPose(bool seated);
    void OnVehicleGoing(Vehicle* car);
    void OnVehicleWrecked(Vehicle* car, int fromWho);
    void OnRiderMustLeave(Vehicle* car);
    engine::Ref<CharacterMotor> motor_;
};

}  // namespace game
