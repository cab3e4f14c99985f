/*
 * Damage gathers hits into one sum and either delivers it at once or starts a routine that
 * delivers it when the period since the last delivery is over. Both ways end in Deliver, which
 * restarts the period and clears the sum. Healing skips the sum and the period and goes straight
 * to the target.
 */
#include "game/character/DamageReciver2.h"

#include "engine/core/Time.h"
#include "game/character/CharacterMotor.h"
#include "netservice/client/NetworkView.h"

namespace game {

ENGINE_REGISTER(DamageReciver2) {
    t.Field("maxDmgCallsPerSec", &DamageReciver2::maxDmgCallsPerSec).Range(0.01f, 1000);
    t.Field("targetNetworkView", &DamageReciver2::targetNetworkView);
}

// A rate of zero or less gives a period of 0, so no hit waits.
void DamageReciver2::Awake() { dmgPeriod = maxDmgCallsPerSec > 0 ? 1.0f / maxDmgCallsPerSec : 0.0f; }

void DamageReciver2::Start() { FindTarget(); }

void DamageReciver2::FindTarget() {
    if (!target_) {
        // The first component of the object or a parent that has hit points.
        for (engine::Transform* t = transform(); t && !target_; t = t->parent())
            for (engine::Component* c : t->gameObject()->GetComponents<engine::Component>())
                if (dynamic_cast<IDestroyable*>(c)) {
                    target_ = c;
                    break;
                }
    }
    if (!targetNetworkView) targetNetworkView = GetComponentInParent<netservice::NetworkView>();
}

IDestroyable* DamageReciver2::myTarget() const { return dynamic_cast<IDestroyable*>(target_.get()); }

void DamageReciver2::SetTarget(IDestroyable* target) { target_ = dynamic_cast<engine::Component*>(target); }

void DamageReciver2::Damage(float dmg, int fromWhom) {
    if (!target_) FindTarget();  // hit before its first frame
    if (!myTarget()) return;
    acumulatedDmg += dmg;
    const float now = engine::Time::time();
    const float since = now - lastDmgSendTime;
    if (since < dmgPeriod) {
        // A newer hit replaces the pending delivery: the sum so far and the latest attacker.
        if (dmgCrt) StopRoutine(dmgCrt);
        // The wait runs from the last delivery, so further hits do not push it back: at 7 a
        // second, a hit 0.1 s after it waits about 0.043 s.
        dmgCrt = StartRoutine(DelayedDelivery(dmgPeriod - since, acumulatedDmg, fromWhom));
        return;
    }
    Deliver(acumulatedDmg, fromWhom);
}

engine::Routine DamageReciver2::DelayedDelivery(float wait, float sum, int fromWhom) {
    co_await engine::Seconds(wait);
    // Cleared first, so a hit raised during the delivery does not stop this running routine.
    dmgCrt = {};
    Deliver(sum, fromWhom);
}

void DamageReciver2::Deliver(float sum, int fromWhom) {
    lastDmgSendTime = engine::Time::time();
    // Zeroed before the target is called, so damage raised during that call starts a new sum.
    acumulatedDmg = 0;
    if (IDestroyable* target = myTarget()) target->ApplyDamage(sum, fromWhom);
}

void DamageReciver2::Heal(float val) {
    if (!target_) FindTarget();
    if (IDestroyable* target = myTarget()) target->ApplyHeal(val);
}

}  // namespace game
