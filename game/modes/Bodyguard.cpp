/*
 * Runs a companion on the peer that owns its network view and sends the outcome to the others.
 * There LateUpdate forgets a destroyed enemy, lets CheckAttack start or stop the swing, then walks
 * after the owner; enemies come from OnOwnerDamaged, which SetOwner hooks to the shared damage
 * event. In a room a change of state goes out as a remote call to all peers, otherwise the same
 * handler is called directly, so both ways end in the same code. Damage passes from ApplyDamage
 * through DamageRPC on the owning peer to UpdateHP, which also handles death.
 */
#include "game/modes/Bodyguard.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/character/DamageReciver2.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"
#include "netservice/client/RpcRegistry.h"

namespace game {

using netservice::Network;
using netservice::RpcCaller;
using netservice::RpcTarget;

ENGINE_REGISTER(Bodyguard) {
    t.Field("hp", &Bodyguard::hp).Range(1, 100000);
    t.Field("animator", &Bodyguard::animator);
    t.Field("damagePerAttack", &Bodyguard::damagePerAttack).Range(0, 10000);
    t.Field("attackDist", &Bodyguard::attackDist).Range(0, 100);
    t.Field("hitAudio", &Bodyguard::hitAudio);
    t.Field("minDistToOwner", &Bodyguard::minDistToOwner).Range(0, 100);
    t.Field("speed", &Bodyguard::speed).Range(0, 100);
    t.Field("characterController", &Bodyguard::characterController);
    t.Field("attackPeriod", &Bodyguard::attackPeriod).Range(0.05f, 10);
}

ENGINE_REGISTER(BodyguardAnimEvents) {
    t.Field("guard", &BodyguardAnimEvents::guard);
    t.Method("MeleeAttackEvent", &BodyguardAnimEvents::MeleeAttackEvent);
    t.Method("ShootCycleEnded", &BodyguardAnimEvents::ShootCycleEnded);
    t.Method("RootMotionOffEnter", &BodyguardAnimEvents::RootMotionOffEnter);
    t.Method("RootMotionOffExit", &BodyguardAnimEvents::RootMotionOffExit);
}

void BodyguardAnimEvents::Awake() {
    // A reference that is already set is kept; the search fills only an empty one.
    if (!guard) guard = GetComponentInParent<Bodyguard>();
}

void BodyguardAnimEvents::MeleeAttackEvent() {
    // A hit event that arrives after StopAttackR or death has cleared isAttacking is dropped.
    if (Bodyguard* g = guard.get(); g && g->isAttacking) g->DamageTarget();
}

NETWORK_RPCS(Bodyguard) {
    // A hit may be reported by anyone, since DamageRPC acts only where isMine() holds; the other
    // calls carry decisions of the owning peer.
    t.Rpc("DamageRPC", &Bodyguard::DamageRPC, RpcCaller::Anyone);
    t.Rpc("UpdateHP", &Bodyguard::UpdateHP, RpcCaller::Owner);
    t.Rpc("SyncAnimRun", &Bodyguard::SyncAnimRun, RpcCaller::Owner);
    t.Rpc("SyncAnimIdle", &Bodyguard::SyncAnimIdle, RpcCaller::Owner);
    t.Rpc("StartAttackR", &Bodyguard::StartAttackR, RpcCaller::Owner);
    t.Rpc("StopAttackR", &Bodyguard::StopAttackR, RpcCaller::Owner);
}

namespace {
// Squared distance over all three axes, height included: a difference of (1, 2, 2) gives 1 + 4 + 4
// = 9. Callers compare it with a squared range and so need no root.
float SqrFlat(engine::Vector3 a, engine::Vector3 b) {
    const engine::Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}
}  // namespace

void Bodyguard::Awake() {
    if (!animator) animator = GetComponent<engine::Animator>();
    if (!animator) animator = GetComponentInChildren<engine::Animator>(true);
    if (!characterController) characterController = GetComponent<engine::CharacterController>();
}

void Bodyguard::Start() {
    if (animator) {
        // Bare fists: the attack row of the boxing gloves, standing still.
        animator->SetFloat("WeaponIndex", FistsWeaponIndex);
        // The same idle value that SyncAnimIdle sets; SyncAnimRun raises it to 1.
        animator->SetFloat("Speed_f", 0.5f);
    }
    // Called by a character of this peer: the one that remembers this guard is its owner.
    if (!myOwner && isMine())
        for (CharacterMotor* c : engine::FindObjectsOfType<CharacterMotor>())
            if (c->myBodyguard.get() == gameObject()) myOwner = c;
    // Called even when myOwner was already filled, because the subscription is made only in
    // SetOwner. A null owner leaves the guard unsubscribed.
    SetOwner(myOwner.get());
}

// Stores the owner on any peer but subscribes once, and only on the owning peer. A later change of
// owner needs no new subscription, since OnOwnerDamaged compares the sender with the current
// myOwner.
void Bodyguard::SetOwner(CharacterMotor* owner) {
    myOwner = owner;
    if (!isMine() || !owner || subscribed_) return;
    subscribed_ = true;
    CharacterMotor::DamagedBySomeone->Subscribe(this, [this](CharacterMotor* sender, int from) { OnOwnerDamaged(sender, from); });
}

void Bodyguard::OnDestroy() {
    // The handler captures this, so it must not outlive the guard.
    if (subscribed_) CharacterMotor::DamagedBySomeone->Unsubscribe(this);
}

// Without myOwner, characters are tested in list order and the first to pass either test is
// returned: it remembers this guard, or it is a player's own character under the same actor. The
// Bodyguard test keeps guards out of the second case. The result is not stored, so each such call
// searches again.
CharacterMotor* Bodyguard::Owner() const {
    if (myOwner) return myOwner.get();
    const netservice::NetworkView* mine = networkView();
    if (!mine) return nullptr;
    for (CharacterMotor* c : engine::FindObjectsOfType<CharacterMotor>()) {
        if (c->myBodyguard.get() == gameObject()) return c;
        const auto* v = c->GetComponent<netservice::NetworkView>();
        if (v && !c->GetComponent<Bodyguard>() && v->ownerActor() == mine->ownerActor() && c->isBot == false) return c;
    }
    return nullptr;
}

std::vector<Bodyguard*> Bodyguard::All() { return engine::FindObjectsOfType<Bodyguard>(); }

// The event reports other characters too, hence the sender test. A fromWhom of 0 is a hit credited
// to nobody, as DamageTarget sends it, and names no enemy. A later attacker who passes the tests
// replaces the current enemy.
void Bodyguard::OnOwnerDamaged(CharacterMotor* sender, int fromWhom) {
    CharacterMotor* owner = myOwner.get();
    if (!owner || sender != owner || fromWhom == 0 || IsDead()) return;
    Network* net = Network::Current();
    netservice::NetworkView* attacker = net ? net->FindView(fromWhom) : nullptr;
    if (!attacker) return;
    // Never the owner nor itself, whatever view id a hit carries.
    if (attacker->gameObject() == owner->gameObject() || attacker->gameObject() == gameObject()) return;
    // Measured from the owner, not from the guard. The limit is 15 * 15 = 225, so an attacker 9
    // away on x and 12 on z gives 81 + 144 = 225 and is just too far.
    if (SqrFlat(attacker->transform()->position(), owner->transform()->position()) < EnemyPickRange * EnemyPickRange)
        myEnemy = attacker;
}

void Bodyguard::LateUpdate() {
    if (!isMine() || IsDead()) return;
    // An enemy that left the room or was destroyed is forgotten.
    if (myEnemy && myEnemy->gameObject()->isDestroyed()) myEnemy = nullptr;
    // Runs after the enemy was cleared, so an attack on a vanished one stops in this frame, and
    // before the owner test, so a guard without an owner still fights.
    CheckAttack();
    CharacterMotor* owner = myOwner.get();
    if (!owner) return;
    engine::Vector3 to = owner->transform()->position() - transform()->position();
    // Without height the guard turns and walks level, and minDistToOwner is a horizontal distance.
    to.y = 0;
    const float sqr = to.x * to.x + to.z * to.z;
    const float now = engine::Time::time();
    if (sqr >= minDistToOwner * minDistToOwner) {
        // Scales the offset to length 1 so that speed alone sets the pace: an offset of 3 on x and
        // 4 on z has sqr 25 and gives (0.6, 0, 0.8).
        const engine::Vector3 dir = to * (1.0f / std::sqrt(sqr));
        transform()->SetRotation(engine::Quaternion::LookRotation(dir));
        if (characterController) characterController->SimpleMove(dir * speed);
        else transform()->SetPosition(transform()->position() + dir * speed * engine::Time::deltaTime());
        if (!isChasingOwner) {
            if (netservice::NetworkView* v = networkView(); v && Network::Current() && Network::Current()->inRoom())
                v->RPC("SyncAnimRun", RpcTarget::All);
            else SyncAnimRun();
        }
        // Refreshed on each frame of the chase, so the idle delay counts from the last frame the
        // owner was too far away.
        lastChTime1 = now;
        isChasingOwner = true;
    } else if (isChasingOwner && now - lastChTime1 > 1.0f) {
        // Idle waits until the owner has been near for over a second, which keeps the animation
        // from flickering at the edge of minDistToOwner. If the last chase frame was at 10.0, idle
        // is sent after 11.0.
        if (netservice::NetworkView* v = networkView(); v && Network::Current() && Network::Current()->inRoom())
            v->RPC("SyncAnimIdle", RpcTarget::All);
        else SyncAnimIdle();
        isChasingOwner = false;
    }
}

void Bodyguard::CheckAttack() {
    if (!myEnemy || IsDead()) {
        if (isAttacking) StopAttack();
        return;
    }
    const float s = SqrFlat(myEnemy->transform()->position(), transform()->position());
    // Only the crossing of the limit sends a call, because isAttacking blocks repeats. With
    // attackDist 2.5 the limit is 6.25, and exactly 6.25 counts as out of reach.
    if (s < attackDist * attackDist && !isAttacking) StartAttack();
    else if (s >= attackDist * attackDist && isAttacking) StopAttack();
}

void Bodyguard::StartAttack() {
    netservice::NetworkView* v = networkView();
    if (v && Network::Current() && Network::Current()->inRoom()) v->RPC("StartAttackR", RpcTarget::All, 0);
    else StartAttackR(0);
}

void Bodyguard::StopAttack() {
    netservice::NetworkView* v = networkView();
    if (v && Network::Current() && Network::Current()->inRoom()) v->RPC("StopAttackR", RpcTarget::All);
    else StopAttackR();
}

void Bodyguard::StartAttackR(int) {
    if (IsDead()) return;
    if (animator) animator->SetBool("IsAttack", true);
    const bool was = isAttacking;
    isAttacking = true;
    // Without an animator no clip event times the hits, so the routine does. Testing the earlier
    // state keeps a repeated start call from adding a second routine and doubling the hits.
    if (!was && !animator) StartRoutine(AttackHits());
}

void Bodyguard::StopAttackR() {
    if (animator) animator->SetBool("IsAttack", false);
    isAttacking = false;
}

engine::Routine Bodyguard::AttackHits() {
    while (isAttacking && !IsDead()) {
        co_await engine::Seconds{attackPeriod};
        // Tested again because the attack may have ended during the wait. With a period of 0.8 the
        // first hit comes about 0.8 seconds after the start, not at once.
        if (isAttacking && !IsDead()) DamageTarget();
    }
}

void Bodyguard::DamageTarget() {
    if (!myEnemy || IsDead()) return;
    if (hitAudio) hitAudio->Play();
    if (!isMine()) return;
    // The enemy may have moved away since the swing began, so reach is measured again at the hit.
    if (SqrFlat(myEnemy->transform()->position(), transform()->position()) >= attackDist * attackDist) return;
    engine::GameObject* target = myEnemy->gameObject();
    // The else keeps a target that has both kinds of receiver from being hurt twice by one hit.
    if (auto* companion = target->GetComponent<DamageReciver2>()) companion->Damage(damagePerAttack, 0);
    else if (auto* r = target->GetComponent<IDamageReciver>()) r->Damage(damagePerAttack, 0);
}

// In a room a peer that does not own the guard only reports the hit; its own hp stays as it is
// until UpdateHP arrives.
void Bodyguard::ApplyDamage(float val, int fromWhom) {
    if (IsDead() || val <= 0) return;
    netservice::NetworkView* v = networkView();
    if (v && Network::Current() && Network::Current()->inRoom() && !isMine()) {
        v->RPC("DamageRPC", RpcTarget::All, val, fromWhom);
        return;
    }
    DamageRPC(val, fromWhom);
}

// One peer does the subtraction, so hits from several peers add up: 200 less 15 and 15 is 170. The
// others receive the new total, not the difference.
void Bodyguard::DamageRPC(float dmg, int) {
    if (!isMine() || IsDead() || dmg <= 0) return;
    const float newHP = hp - dmg;
    netservice::NetworkView* v = networkView();
    if (v && Network::Current() && Network::Current()->inRoom()) v->RPC("UpdateHP", RpcTarget::All, newHP);
    else UpdateHP(newHP);
}

void Bodyguard::UpdateHP(float newHP) {
    // Death is final and handled once: a later value, even a positive one, is ignored. Hit points
    // are not clamped, so 10 less 15 is kept as -5, which IsDead accepts.
    if (dieHandled_) return;
    hp = newHP;
    if (hp > 0) return;
    dieHandled_ = true;
    isAttacking = false;
    if (animator) {
        animator->SetBool("IsAttack", false);
        animator->SetBool("Death_b", true);
    }
    if (characterController) characterController->SetEnabled(false);
    if (isMine()) StartRoutine(RemoveLater());
}

engine::Routine Bodyguard::RemoveLater() {
    co_await engine::Seconds{RemoveAfterDeath};
    DestroySelf();
}

void Bodyguard::DestroySelf() {
    Network* net = Network::Current();
    netservice::NetworkView* v = networkView();
    // Removal for the whole room needs a view with a nonzero id and a joined room; otherwise the
    // object is destroyed locally.
    if (net && v && v->ViewId() != 0 && net->inRoom()) net->Destroy(gameObject());
    else engine::Destroy(gameObject());
}

void Bodyguard::SyncAnimRun() {
    // A call that arrives after death must not change the falling body's animation.
    if (animator && !IsDead()) animator->SetFloat("Speed_f", 1.0f);
}

void Bodyguard::SyncAnimIdle() {
    if (animator && !IsDead()) animator->SetFloat("Speed_f", 0.5f);
}

}  // namespace game
