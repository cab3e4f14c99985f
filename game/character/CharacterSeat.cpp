/*
 * Moves a character into and out of a vehicle in step on all peers. A sensing zone stores the
 * offered vehicle; the owner then asks through OnEnterCar or OnLeaveCar, which only check and
 * send, and the remote-call handlers change the state on each peer through Sit and StepOff. The
 * link is kept on both sides, as myDriver and isBusyByPlayer on the vehicle and isInCar and
 * mySittingCarViewId here, so both must change together. A vehicle that is destroyed skips the
 * remote call and leads straight to StepOff.
 */
#include "game/character/CharacterSeat.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/character/CharacterAnimation.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterInputController.h"
#include "game/character/CharacterMotor.h"
#include "game/vehicles/Vehicle.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"
#include "netservice/client/RpcRegistry.h"

namespace game {

using engine::Vector3;
using netservice::RpcCaller;
using netservice::RpcTarget;

ENGINE_REGISTER(CharacterSeat) {}

NETWORK_RPCS(CharacterSeat) {
    // Both calls are accepted from the character's owner, which matches the IsMine checks made
    // before they are sent.
    t.Rpc("OnEnterCarRPC", &CharacterSeat::OnEnterCarRPC, RpcCaller::Owner);
    t.Rpc("OnLeaveCarRPC", &CharacterSeat::OnLeaveCarRPC, RpcCaller::Owner);
}

namespace {
bool IsVehicleZone(const engine::Collider* c) {
    for (const char* tag : {"CarSensTrigger", "MotoSensTrigger", "HeliSensTrigger", "HorseSensTrigger", "PlaneSensTrigger"})
        if (c->CompareTag(tag)) return true;
    return false;
}
netservice::NetworkView* ViewOf(const engine::Component* c) {
    return c ? c->GetComponent<netservice::NetworkView>() : nullptr;
}
}  // namespace

void CharacterSeat::Awake() { motor_ = GetComponent<CharacterMotor>(); }

CharacterMotor* CharacterSeat::motor() const { return motor_.get(); }

void CharacterSeat::Start() {
    // These events are raised for any vehicle, so each handler first tests whether its own
    // character is concerned.
    Vehicle::Destroying->Subscribe(this, [this](Vehicle* v) { OnVehicleGoing(v); });
    Vehicle::Wrecked->Subscribe(this, [this](Vehicle* v, int from) { OnVehicleWrecked(v, from); });
    Vehicle::RiderMustLeave->Subscribe(this, [this](Vehicle* v) { OnRiderMustLeave(v); });
}

void CharacterSeat::OnTriggerEnter(engine::Collider* other) {
    CharacterMotor* m = motor();
    if (!other || !m || !m->IsMine() || !IsVehicleZone(other)) return;
    Vehicle* car = other->GetComponentInParent<Vehicle>();
    // Without the isInCar test, a rider driving through another vehicle's zone would have myCar
    // replaced by that vehicle.
    if (!car || !car->AreFreeForSitting() || isInCar) return;
    myCar = car;
    offered = true;
    // A bot stores the offer as well, but only the local player has a button to show.
    if (m->IsLocalPlayer()) CarOffered->Raise(m, true);
}

// Leaving a zone only hides the button; the offered vehicle is remembered.
void CharacterSeat::OnTriggerExit(engine::Collider* other) {
    CharacterMotor* m = motor();
    if (!other || !m || !IsVehicleZone(other)) return;
    offered = false;
    if (m->IsLocalPlayer()) CarOffered->Raise(m, false);
}

void CharacterSeat::OnEnterCar(Vehicle* car) {
    CharacterMotor* m = motor();
    netservice::NetworkView* own = ViewOf(this);
    if (!car || !m || !own || !m->IsMine() || isInCar) return;
    if (!car->AreFreeForSitting()) return;  // taken, or wrecked
    if (netservice::NetworkView* carView = ViewOf(car); carView && !carView->isMine()) carView->RequestOwnership();
    // The id is noted before the call goes out, while isInCar waits for the handler; if the seat
    // turns out to be taken, OnEnterCarRPC sets the id back to -1.
    mySittingCarViewId = car->ViewId();
    own->RPC("OnEnterCarRPC", RpcTarget::All, mySittingCarViewId);
}

void CharacterSeat::SitFromState(int carViewId) {
    netservice::NetworkMessageInfo info;
    netservice::NetworkView* own = ViewOf(this);
    // No message info comes with the stored state, so the character's owner is filled in as
    // sender; the contest for a taken seat in OnEnterCarRPC compares that sender with the
    // vehicle's owner.
    info.sender = own ? own->ownerActor() : 0;
    OnEnterCarRPC(carViewId, info);
}

void CharacterSeat::OnEnterCarRPC(int carViewId, const netservice::NetworkMessageInfo& info) {
    CharacterMotor* m = motor();
    if (!m) return;
    Vehicle* car = Vehicle::Find(carViewId);
    if (car && !car->SeatFreeFor(m->ViewId())) {
        // Two riders for one seat: the one from the vehicle's owner keeps it; a late one stays out.
        netservice::NetworkView* carView = ViewOf(car);
        engine::GameObject* other = car->driverObject();
        CharacterSeat* sitting = other ? other->GetComponent<CharacterSeat>() : nullptr;
        // Example: actor 3 owns the vehicle. A call sent by 3 puts the present rider out and goes
        // on to Sit, while one sent by 5 stays out. Even the call from 3 is refused when the
        // present driver has no seat component or the vehicle is no longer alive.
        const bool fromOwner = carView && info.sender == carView->ownerActor();
        if (!fromOwner || !sitting || !car->Alive()) {
            engine::Log::Warning("character view ", m->ViewId(), ": vehicle view ", carViewId, " is taken; stays out");
            if (m->IsMine()) mySittingCarViewId = -1;
            return;
        }
        CharacterMotor* loser = sitting->motor();
        // The loser is taken off here at once, so the seat is empty before Sit claims it. His
        // owner also sends the leave call; where it arrives after the new rider sat down, he is no
        // longer myDriver, so it leaves the vehicle alone.
        sitting->StepOff(car, true);
        if (loser && loser->IsMine()) sitting->OnLeaveCar(car);
    }
    isInCar = true;
    mySittingCarViewId = carViewId;
    if (!car) {
        // The vehicle is not here yet: the rider is marked and its ground shadow hidden all the same.
        engine::Log::Warning("character view ", m->ViewId(), ": vehicle view ", carViewId, " not found yet");
        if (m->shadowPlane) m->shadowPlane->SetActive(false);
        return;
    }
    Sit(car);
}

void CharacterSeat::SitPose(bool seated) {
    auto* anim = GetComponent<CharacterAnimation>();
    if (engine::Animator* a = anim ? anim->animator.get() : nullptr) a->SetBool("InCar_b", seated);
}

void CharacterSeat::Sit(Vehicle* car) {
    CharacterMotor* m = motor();
    SitPose(true);
    myCar = car;
    car->myDriver = m;
    car->isBusyByPlayer = true;
    transform()->SetParent(car->transform());
    if (m->IsMine()) car->OnPlayerSitMe(m, m->ViewId());
    else car->OnPlayerSitMeRPC(m->ViewId());
    // With a pivot the rider becomes its child and moves with the seat; without one he stays a
    // child of the vehicle, at its origin.
    if (engine::Transform* seat = car->PlayerPlacePivot.get()) {
        transform()->SetPosition(seat->position());
        transform()->SetParent(seat);
    } else {
        transform()->SetLocalPosition({});
    }
    if (auto* input = GetComponent<CharacterInputController>()) input->Disable();
    // The controller is off while seated, because the parent transform now moves the body; StepOff
    // turns it on again.
    if (auto* cc = GetComponent<engine::CharacterController>()) cc->SetEnabled(false);
    transform()->SetLocalRotation(engine::Quaternion::identity());
    CharacterMotor::PlayerSitCar->Raise(car);
    if (m->shadowPlane) m->shadowPlane->SetActive(false);
    // Boarding ends the offer here, without waiting for OnTriggerExit.
    offered = false;
    if (m->IsLocalPlayer()) CarOffered->Raise(m, false);
}

void CharacterSeat::OnLeaveCar(Vehicle* car) {
    netservice::NetworkView* own = ViewOf(this);
    CharacterMotor* m = motor();
    if (!car || !m || !own || !m->IsMine()) return;
    own->RPC("OnLeaveCarRPC", RpcTarget::All, car->ViewId());
}

void CharacterSeat::OnLeaveCarRPC(int carViewId) {
    CharacterMotor* m = motor();
    if (!m) return;
    Vehicle* car = Vehicle::Find(carViewId);
    // Worked out before StepOff, which clears myDriver. If he is not the driver, StepOff gets
    // null: his own state and pose are reset, but he is not moved and the vehicle is not touched.
    const bool driving = car && car->myDriver.get() == m;
    isInCar = false;
    mySittingCarViewId = -1;
    if (car && driving) {
        CharacterMotor::PlayerLeaveCar->Raise(car);
        if (m->IsMine()) car->OnPlayerLeaveMe(m);
    }
    // Only the owner places the body above the vehicle; on a copy, clearing isInCar lets
    // CharacterSync move it again from the owner's positions.
    StepOff(car && driving ? car : nullptr, m->IsMine());
}

void CharacterSeat::StepOff(Vehicle* car, bool placeAbove) {
    CharacterMotor* m = motor();
    if (!m) return;
    isInCar = false;
    mySittingCarViewId = -1;
    SitPose(false);
    transform()->SetParent(nullptr);
    if (car) {
        if (placeAbove) {
            // OnVehicleGoing asks for placement on copies too, so the IsMine test keeps their
            // controls off.
            if (auto* input = GetComponent<CharacterInputController>(); input && m->IsMine()) input->Enable();
            transform()->SetPosition(car->transform()->position() + Vector3{0, LeaveCarHeight, 0});
            transform()->SetRotation(engine::Quaternion::Euler(0, car->transform()->eulerAngles().y, 0));
        }
        // Another rider may already hold the seat, and his claim must survive this exit.
        if (car->myDriver.get() == m) {
            car->myDriver = nullptr;
            car->isBusyByPlayer = false;
        }
    }
    // Drops the tilt taken over from the vehicle and keeps the heading: angles of (10, 90, 5)
    // become (0, 90, 0).
    transform()->SetRotation(engine::Quaternion::Euler(0, transform()->eulerAngles().y, 0));
    if (auto* cc = GetComponent<engine::CharacterController>()) cc->SetEnabled(true);
    if (m->shadowPlane && m->IsLocalPlayer()) m->shadowPlane->SetActive(true);
}

// The vehicle goes (its owner destroyed it): the rider lets go first, so he is not destroyed with it.
void CharacterSeat::OnVehicleGoing(Vehicle* car) {
    CharacterMotor* m = motor();
    if (!m || !car) return;
    // The second test catches a rider marked as sitting before his vehicle was found, since Sit
    // never ran and myDriver was never set for him.
    const bool riding = car->myDriver.get() == m || (isInCar && mySittingCarViewId == car->ViewId());
    if (!riding) {
        if (myCar.get() == car) myCar = nullptr;
        return;
    }
    CharacterMotor::PlayerLeaveCar->Raise(car);
    StepOff(car, true);
    myCar = nullptr;
}

void CharacterSeat::OnVehicleWrecked(Vehicle* car, int fromWho) {
    CharacterMotor* m = motor();
    // A fromWho of 0 names nobody and must not match a character whose view id is 0. The IsMine
    // test gives the experience once, on the destroyer's own peer.
    if (!m || !car || fromWho == 0 || fromWho != m->ViewId() || !m->IsMine()) return;
    if (auto* d = GetComponent<CharacterDamage>()) d->AddExp(car->expPoints);
}

// The crash puts our rider out: the local player through the control switcher (cameras, panels).
void CharacterSeat::OnRiderMustLeave(Vehicle* car) {
    CharacterMotor* m = motor();
    if (!m || !car || !m->IsMine() || car->myDriver.get() != m) return;
    // If nobody listens to the request, or the rider is a bot, he leaves directly, so the crash
    // still puts him out.
    if (m->IsLocalPlayer() && CharacterDamage::GetOutOfCarRequested->count() > 0) CharacterDamage::GetOutOfCarRequested->Raise(m);
    else OnLeaveCar(car);
}

}  // namespace game
