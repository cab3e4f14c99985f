/*
 * Lets one peer, the brain, think for a bot and keeps the copies in step through remote calls. On
 * the brain a repeating UpdateTarget picks a player and steers the agent, while Update checks
 * reach each frame and starts or stops the attack. Hits on the bot are handed to the brain, which
 * works out the new hit points and sends them to UpdateHP, where each peer plays the death once.
 * When the master client changes, OnMasterClientSwitched resumes the chase or the pending removal
 * from the mirrored state.
 */
#include "game/modes/BotController.h"

#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/RandomSeeds.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/character/DamageReciver2.h"
#include "game/match/GameController.h"
#include "game/weapons/WeaponsMatch.h"
#include "netservice/client/Network.h"
#include "netservice/client/RpcRegistry.h"

namespace game {

using netservice::Network;
using netservice::RpcCaller;
using netservice::RpcTarget;

ENGINE_REGISTER(BotController) {
    t.Field("animator", &BotController::animator);
    t.Field("animation2", &BotController::animation2);
    t.Field("agent", &BotController::agent);
    t.Field("damagePerAttack", &BotController::damagePerAttack).Range(0, 255);
    t.Field("attackDist", &BotController::attackDist).Range(0, 100);
    t.Field("hp", &BotController::hp).Range(0, 100000);
    t.Field("attackTypesCount", &BotController::attackTypesCount).Range(1, 16);
    t.Field("UpdateTargetPeriod", &BotController::UpdateTargetPeriod).Range(0.05, 60);
    t.Field("destroyingDuration", &BotController::destroyingDuration).Range(0, 60);
    t.Field("speed", &BotController::speed).Range(0, 50);
    t.Field("myVoiceAudio", &BotController::myVoiceAudio);
    t.Field("hitAudio", &BotController::hitAudio);
    t.Field("dieSound", &BotController::dieSound);
    // InvokeRepeating and CancelInvoke refer to this method by string, so the name here and theirs
    // must match.
    t.Method("UpdateTarget", &BotController::UpdateTarget);
}

// Hit points and the bot's state come from its owner only; damage may come from anyone and
// is applied by the owner.
NETWORK_RPCS(BotController) {
    t.Rpc("ApplyDamageRPC", &BotController::ApplyDamageRPC, RpcCaller::Anyone);
    t.Rpc("UpdateHP", &BotController::UpdateHP, RpcCaller::Owner);
    t.Rpc("UpdateTargetR", &BotController::UpdateTargetR, RpcCaller::Owner);
    t.Rpc("StartAttackR", &BotController::StartAttackR, RpcCaller::Owner);
    t.Rpc("StopAttackR", &BotController::StopAttackR, RpcCaller::Owner);
}

// The damage companion, which batches hits and tells the character's owner; any receiver
// the character has otherwise.
IDamageReciver* CharacterReceiver(CharacterMotor* c) {
    if (!c) return nullptr;
    if (auto* companion = c->GetComponent<DamageReciver2>()) return companion;
    return c->gameObject()->GetComponent<IDamageReciver>();
}

bool BotController::IsBrain() const { return isMine(); }

void BotController::Awake() { ApplyAuthority(); }

void BotController::ApplyAuthority() {
    // Applied in Awake and again after a master switch, since the answer of IsBrain can change
    // then.
    if (agent) agent->SetEnabled(IsBrain());
}

void BotController::Start() {
    if (Network* net = Network::Current())
        net->masterClientSwitched.Subscribe(this, [this](int32_t) { OnMasterClientSwitched(); });
    // The timer starts on every peer, but UpdateTarget returns at once where the bot has no brain.
    // The delay of 0 asks for a first target without waiting a full period.
    InvokeRepeating("UpdateTarget", 0, UpdateTargetPeriod);
}

void BotController::OnDestroy() { CancelInvoke(); }

void BotController::Update() {
    if (IsBrain() && targetPlayer && hp > 0) CheckAttack();
}

float BotController::SqrDistanceToTarget() const {
    // Without a target the result 0 would read as within reach, so Update and DamageTarget test
    // targetPlayer before they rely on it.
    if (!targetPlayer) return 0;
    return (targetPlayer->transform()->position() - transform()->position()).sqrMagnitude();
}

void BotController::CheckAttack() {
    const float s = SqrDistanceToTarget();
    const float r2 = attackDist * attackDist;
    // isAttacking lets only a crossing of the limit through. With attackDist 1.5 the limit is
    // 2.25: 2.24 starts an attack, 2.25 ends one.
    if (s < r2 && !isAttacking) StartAttack();
    else if (s >= r2 && isAttacking) StopAttack();
}

void BotController::UpdateTarget() {
    if (!IsBrain() || hp <= 0) return;
    GameController* gc = GameController::instance;
    if (!gc || !gc->OurPlayer) return;
    const engine::Vector3 at = transform()->position();
    CharacterMotor* candidate = gc->OurPlayer.get();
    float d = (candidate->transform()->position() - at).sqrMagnitude();
    for (const auto& ref : gc->OtherPlayers) {
        CharacterMotor* other = ref.get();
        if (!other || !other->IsAlive()) continue;
        const float s = (other->transform()->position() - at).sqrMagnitude();
        // The local player sets the distance to beat, and a tie keeps the earlier candidate: with
        // squares of 25 for the local player and 16 for two others, the first of those two is
        // chosen.
        if (s < d) {
            candidate = other;
            d = s;
        }
    }
    targetPlayer = candidate;
    // Every peer learns the target, so a new master goes on chasing the same player.
    if (netservice::NetworkView* v = networkView()) v->RPC("UpdateTargetR", RpcTarget::Others, candidate->ViewId());
    // The destination is a snapshot of the player's position, renewed only on the next tick, so
    // with the default period the bot may head for a place left up to 2 seconds ago.
    if (agent && agent->enabled()) agent->SetDestination(candidate->transform()->position());
}

void BotController::UpdateTargetR(int targetViewId) {
    // Cleared first, so an id that has no view here leaves the copy without a target instead of
    // with the old one.
    targetPlayer = nullptr;
    Network* net = Network::Current();
    netservice::NetworkView* v = net ? net->FindView(targetViewId) : nullptr;
    if (v) targetPlayer = v->gameObject()->GetComponent<CharacterMotor>();
}

// The new master takes over the scene's bots: same hit points and target, it thinks and walks now.
void BotController::OnMasterClientSwitched() {
    // The timer from Start may still be running here, and a second one below would double the
    // ticks. A peer that is not the brain stays without a timer until a later switch makes it one.
    CancelInvoke("UpdateTarget");
    // Must come before the agent->enabled() tests below, which depend on it.
    ApplyAuthority();
    if (!IsBrain()) return;
    if (dead_) {
        // The former brain's removal routine does not run here, so the new one starts its own and
        // waits the full destroyingDuration. The flag prevents a second routine on a peer that
        // already has one.
        if (!destroyScheduled_) {
            destroyScheduled_ = true;
            StartRoutine(DestroyAfterDeath());
        }
        return;
    }
    if (targetPlayer) {
        if (agent && agent->enabled()) {
            // The agent was off while this was a copy, so its stop state and destination are
            // restored from the mirrored values.
            agent->isStopped = isAttacking;
            agent->SetDestination(targetPlayer->transform()->position());
        }
        // The inherited target is already being chased, so the next search can wait one period;
        // without a target it starts at once.
        InvokeRepeating("UpdateTarget", UpdateTargetPeriod, UpdateTargetPeriod);
    } else {
        InvokeRepeating("UpdateTarget", 0, UpdateTargetPeriod);
    }
}

void BotController::StartAttack() {
    if (agent && agent->enabled()) agent->isStopped = true;
    static thread_local std::mt19937 random(engine::RandomSeeds::Next());
    // Both ends are included, so a count of 3 gives 1, 2 or 3. The max keeps the upper end from
    // falling below 1, which the distribution does not allow.
    const int variant = std::uniform_int_distribution<int>(1, std::max(1, attackTypesCount))(random);
    if (netservice::NetworkView* v = networkView()) v->RPC("StartAttackR", RpcTarget::All, variant);
    else StartAttackR(variant);
}

void BotController::StopAttack() {
    if (agent && agent->enabled()) agent->isStopped = false;
    if (netservice::NetworkView* v = networkView()) v->RPC("StopAttackR", RpcTarget::All);
    else StopAttackR();
}

void BotController::SetAttackAnimation(bool on) {
    if (animator) animator->SetBool("Attack", on);
    else if (animation2) animation2->Play(on ? "Attack" : "Run");
}

void BotController::StartAttackR(int) {
    // A start that arrives after death would set isAttacking again and play over the death
    // animation.
    if (dead_) return;
    isAttacking = true;
    SetAttackAnimation(true);
}

void BotController::StopAttackR() {
    isAttacking = false;
    if (!dead_) SetAttackAnimation(false);
}

void BotController::DamageTarget() {
    if (!targetPlayer || dead_) return;
    // Played before the brain test, so copies that reach the hit frame with a target sound it too,
    // while only the brain deals damage.
    if (hitAudio) hitAudio->Play();
    if (!IsBrain()) return;
    // The target may have stepped back between the swing's start and its hit frame.
    if (SqrDistanceToTarget() > attackDist * attackDist) return;
    if (IDamageReciver* r = CharacterReceiver(targetPlayer.get())) r->Damage(damagePerAttack, 0);
}

void BotController::ApplyDamage(float val, int fromWhom) {
    if (hp <= 0 || val <= 0) return;
    // Raised where the hit was made, before it is handed on. ApplyDamageRPC passes 0, so the same
    // hit is not counted again on the brain.
    if (fromWhom != 0) WeaponsMatch::DamageDealt->Raise(fromWhom);
    netservice::NetworkView* v = networkView();
    if (!v || IsBrain()) {
        const float newHP = hp - val;
        if (v) v->RPC("UpdateHP", RpcTarget::All, newHP);
        else UpdateHP(newHP);
        return;
    }
    // Only the owner decides: two peers hitting at once must add up, not overwrite each other.
    v->RPC("ApplyDamageRPC", v->isRoomObject() || v->isSceneView() ? RpcTarget::MasterClient : RpcTarget::All, val);
}

void BotController::ApplyDamageRPC(float val) {
    // The call may have gone to all peers. A copy that went on into ApplyDamage would send the hit
    // out again.
    if (!IsBrain()) return;
    ApplyDamage(val, 0);
}

void BotController::UpdateHP(float newHP) {
    // Once dead, the bot ignores further values, so the steps below run once on each peer and no
    // late update revives it.
    if (dead_) return;
    hp = newHP;
    if (newHP > 0) return;
    dead_ = true;
    isAttacking = false;
    CancelInvoke("UpdateTarget");
    if (animator) animator->CrossFade("Die", 0.8f);
    else if (animation2) animation2->Play("Die");
    if (agent && agent->enabled() && agent->isOnNavMesh()) agent->isStopped = true;
    // The body no longer blocks the living.
    if (auto* capsule = GetComponent<engine::CapsuleCollider>()) {
        // A capsule of height 2 shrinks to 0.4.
        capsule->height *= 0.2f;
        capsule->center = {};
    }
    if (IsBrain()) {
        // Set only on the brain, so a copy that takes over later can tell that it has no removal
        // running.
        destroyScheduled_ = true;
        StartRoutine(DestroyAfterDeath());
    }
    if (myVoiceAudio) {
        myVoiceAudio->loop = false;
        if (!dieSound.empty()) myVoiceAudio->PlayOneShot(dieSound);
    }
    // Raised last, so listeners find the bot already dead, with its removal scheduled on the
    // brain.
    BotDied->Raise(this);
}

engine::Routine BotController::DestroyAfterDeath() {
    co_await engine::Seconds{destroyingDuration};
    DestroySelf();
}

void BotController::DestroySelf() {
    Network* net = Network::Current();
    netservice::NetworkView* v = networkView();
    // A bot with a nonzero view id in a joined room is removed through the network, any other only
    // locally.
    if (net && v && v->ViewId() != 0 && net->inRoom()) net->Destroy(gameObject());
    else engine::Destroy(gameObject());
}

}  // namespace game
