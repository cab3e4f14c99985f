// What a hit lands on: a receiver on the collider's object that sums the hits of a burst and
// hands them to the thing with the hit points (the first IDestroyable in the object or its
// parents) at most maxDmgCallsPerSec times a second, naming the last attacker.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/data/GameEnums.h"
#include "game/weapons/IDamageReciver.h"

namespace netservice {
class NetworkView;
}

namespace game {

class CharacterMotor;

class DamageReciver2 : public engine::Behaviour, public IDamageReciver {
    ENGINE_COMPONENT(DamageReciver2, engine::Behaviour)

    float maxDmgCallsPerSec = 7;
    float dmgPeriod = 1.0f / 7;  // 1 / maxDmgCallsPerSec, computed when created
    float lastDmgSendTime = 0;
    float acumulatedDmg = 0;
    engine::RoutineHandle dmgCrt;
    engine::Ref<netservice::NetworkView> targetNetworkView;

    // When created: the period from the rate.
    void Awake() override;
    // Before the first frame: the target and its view.
    void Start() override;

    void Damage(float dmg, int fromWhom) override;
    void Heal(float val) override;

    IDestroyable* myTarget() const;
    bool deliveryPending() const { return static_cast<bool>(dmgCrt); }
    void SetTarget(IDestroyable* target);

private:
    engine::Routine DelayedDelivery(float wait, float sum, int fromWhom);
    void Deliver(float sum, int fromWhom);
    void FindTarget();
    engine::Ref<engine::Component> target_;  // the component that is the IDestroyable
};

}  // namespace game
