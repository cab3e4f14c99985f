// A hostile non-player character: walks to the nearest living player, attacks when close,
// takes damage like any destroyable thing and dies. The owner of its network view (the master
// client for the scene's bots) is its only brain; the other peers mirror hit points, target,
// animation and sounds from its remote calls.
#pragma once
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"
#include "engine/core/Event.h"
#include "engine/core/WorldLocal.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/character/CharacterMotor.h"
#include "game/weapons/IDamageReciver.h"
#include "netservice/client/NetworkBehaviour.h"

namespace game {

class BotController : public netservice::NetworkBehaviour, public IDestroyable, public IDamageReciver {
    ENGINE_COMPONENT(BotController, netservice::NetworkBehaviour)

    // Raised on every peer once, when the bot's death begins.
    static inline engine::WorldLocal<engine::Event<BotController*>> BotDied;

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Animation> animation2;
    engine::Ref<engine::NavMeshAgent> agent;
    float damagePerAttack = 10;
    float attackDist = 1.5f;
    engine::Ref<CharacterMotor> targetPlayer;
    engine::Vector3 targetPoint;
    float hp = 100;
    bool isAttacking = false;
    int attackTypesCount = 1;
    float UpdateTargetPeriod = 2;
    float destroyingDuration = 2.5f;
    float speed = 4;
    engine::Ref<engine::AudioSource> myVoiceAudio;
    engine::Ref<engine::AudioSource> hitAudio;
    engine::AssetRef dieSound;

    // IDestroyable. Damage is decided by the owner: elsewhere it is handed to the owner.
    void ApplyDamage(float val, int fromWhom) override;
    void ApplyHeal(float) override {}
    // IDamageReciver: what projectiles, blasts and blades call.
    void Damage(float dmg, int fromWhom) override { ApplyDamage(dmg, fromWhom); }
    void Heal(float) override {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    virtual void CheckAttack();
    virtual void DestroySelf();
    virtual void UpdateTarget();
    virtual void OnMasterClientSwitched();
    virtual void StartAttack();
    virtual void StopAttack();
    // The hit frame of the attack animation (BotAnimEvents).
    virtual void DamageTarget();

    bool IsDead() const { return dead_; }
    bool isDestroyScheduled() const { return destroyScheduled_; }

    // Remote calls.
    void ApplyDamageRPC(float val);
    void UpdateHP(float newHP);
    void UpdateTargetR(int targetViewId);
    void StartAttackR(int attackIndex);
    void StopAttackR();

protected:
    // On the owner's peer only: the bot thinks here.
    bool IsBrain() const;
    // Agent on for the brain, off on copies (they follow the owner's stream).
    virtual void ApplyAuthority();
    float SqrDistanceToTarget() const;

private:
    engine::Routine DestroyAfterDeath();
    void SetAttackAnimation(bool on);
    bool dead_ = false;
    bool destroyScheduled_ = false;
};

// The damage receiver of a character (its damage companion), or null.
IDamageReciver* CharacterReceiver(CharacterMotor* c);

}  // namespace game
