// A bought companion that a player calls into a match: it keeps near its owner, remembers who
// hurt the owner from close by and fights him whenever he comes within reach, and can be hurt
// and killed. The owner's peer (the one that called it) decides movement, attacks and hit
// points; the others mirror them from its remote calls and its movement stream.
#pragma once
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/WorldLocal.h"
#include "engine/physics/CharacterController.h"
#include "game/character/CharacterMotor.h"
#include "game/weapons/IDamageReciver.h"
#include "netservice/client/NetworkBehaviour.h"

namespace netservice {
class NetworkView;
}

namespace game {

class Bodyguard : public netservice::NetworkBehaviour, public IDestroyable, public IDamageReciver {
    ENGINE_COMPONENT(Bodyguard, netservice::NetworkBehaviour)

    static constexpr float EnemyPickRange = 15;  // an attacker farther from the owner is ignored
    static constexpr float RemoveAfterDeath = 3;
    // The character animator's attack row of the bare-handed (boxing) swing; the guard runs on
    // the characters' animator graph: Speed_f walks, IsAttack swings, Death_b falls.
    static constexpr float FistsWeaponIndex = 4;

    engine::Ref<netservice::NetworkView> myEnemy;
    engine::Ref<CharacterMotor> myOwner;
    float hp = 200;
    engine::Ref<engine::Animator> animator;
    float damagePerAttack = 15;
    float attackDist = 2.5f;
    bool isAttacking = false;
    engine::Ref<engine::AudioSource> hitAudio;
    float minDistToOwner = 2.1f;
    float speed = 8;
    engine::Ref<engine::CharacterController> characterController;
    float lastChTime1 = 0;
    bool isChasingOwner = false;
    // Seconds between the hits of one attack for a guard with no animator; with one, the attack
    // clip's hit event (BodyguardAnimEvents) times them.
    float attackPeriod = 0.8f;

    void SetOwner(CharacterMotor* owner);
    void ApplyDamage(float val, int fromWhom) override;
    void ApplyHeal(float) override {}
    void Damage(float val, int fromWhom) override { ApplyDamage(val, fromWhom); }
    void Heal(float) override {}

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    virtual void CheckAttack();
    virtual void StartAttack();
    virtual void StopAttack();
    // The hit of the attack: the enemy within reach loses damagePerAttack (credited to nobody).
    virtual void DamageTarget();
    virtual void DestroySelf();

    // Remote calls.
    void DamageRPC(float dmg, int fromWhom);
    void UpdateHP(float newHP);
    void SyncAnimRun();
    void SyncAnimIdle();
    void StartAttackR(int attackIndex);
    void StopAttackR();

    bool IsDead() const { return hp <= 0; }
    // The guard's owner on any peer: myOwner where it was called, else the character whose
    // network view has the same owner as the guard's.
    CharacterMotor* Owner() const;
    // Every guard of this world, for the report and the widget.
    static std::vector<Bodyguard*> All();

private:
    void OnOwnerDamaged(CharacterMotor* sender, int fromWhom);
    engine::Routine RemoveLater();
    engine::Routine AttackHits();
    bool dieHandled_ = false;
    bool subscribed_ = false;
};

// On the guard's model: the attack clip's hit event reaches the guard through here; the
// characters' clips' other events mean nothing to a guard.
class BodyguardAnimEvents : public engine::Behaviour {
    ENGINE_COMPONENT(BodyguardAnimEvents, engine::Behaviour)

    engine::Ref<Bodyguard> guard;

    void Awake() override;
    void MeleeAttackEvent();
    void ShootCycleEnded() {}
    void RootMotionOffEnter() {}
    void RootMotionOffExit() {}
};

}  // namespace game
