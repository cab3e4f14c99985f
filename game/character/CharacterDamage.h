// The character's hit points across the peers: a hit found on any peer becomes "DamageRPC",
// its owner lowers the hit points and announces them with "UpdateHP", and at 0 every peer
// runs the death sequence; the owner comes back with "RespawnRPC" on a spawn point and is
// healed half a second later (until then it stands there with 0 hit points and takes no
// damage). It handles those three remote calls itself.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/RateBudget.h"
#include "engine/core/Routine.h"
#include "engine/core/WorldLocal.h"
#include "game/weapons/IDamageReciver.h"
#include "netservice/client/NetworkMessageInfo.h"

namespace engine {
class Transform;
}

namespace game {

class CharacterMotor;
class DamageReciver2;

class CharacterDamage : public engine::Behaviour, public IDestroyable {
    ENGINE_COMPONENT(CharacterDamage, engine::Behaviour)

    static constexpr float KillerCameraDelay = 0.505952f;  // after death, until the killer is shown
    static constexpr float DyingRest = 2.05f;
    static constexpr float RespawnProtection = 0.5f;  // at 0 hit points after a respawn, before the heal
    static constexpr std::size_t KeptKillLines = 20;
    // The owner applies one attacker's hits (as one peer reports them) at most at the rate the
    // shooter's receiver batches them (DamageReciver2: 7 a second), with a few at once for the
    // body parts one shot hits; the rest are dropped and counted.
    static constexpr float HitsPerSecond = 7;
    static constexpr float HitBurst = 3;

    // What the character has to tell the subsystems above it.
    // The owner died: the switcher shows the killer (a view that still exists) through its transform.
    static inline engine::WorldLocal<engine::Event<CharacterMotor*, engine::Transform*>> KillerCameraRequested;
    // The owner died in a vehicle: the switcher takes it out (the motor's own leave call when nobody listens).
    static inline engine::WorldLocal<engine::Event<CharacterMotor*>> GetOutOfCarRequested;
    // The character's name tag: off when it dies, on when it is healed after a respawn.
    static inline engine::WorldLocal<engine::Event<CharacterMotor*, bool>> ShowHUDRequested;
    // The hit points the owner now shows (the health bar).
    static inline engine::WorldLocal<engine::Event<CharacterMotor*, float>> OwnHitPointsShown;
    // A kill line for the chat, in its colour markup, on every peer for every death; the last ones are kept.
    static inline engine::WorldLocal<engine::Event<const std::string&>> KillLineWritten;
    static inline engine::WorldLocal<std::vector<std::string>> KillLines;

    // When created: the motor and the receiver it heals itself through.
    void Awake() override;

    // IDestroyable, on the peer that found the hit.
    void ApplyDamage(float val, int fromWhom) override;
    // On the owner.
    void ApplyHeal(float val) override;

    // The character's hit points, 0 to the motor's playerInfo.max_hp (the motor's HP()): full
    // from creation, lowered on the owner, set on every peer by "UpdateHP".
    float hitPoints = 0;
    // To the maximum, on this peer only (the creation, a play-again without a receiver).
    void FillHitPoints();

    // Who hurt the character: every attacker since the last respawn (0 for no player), the
    // last one, and the one that killed it (-1 once our player took revenge on him).
    std::vector<int> myDamagers;
    int lastDamagedMeViewId = 0;
    int lastKillerId = 0;
    // Our player paid the killer back: he is no longer our last killer.
    void ForgetKiller() { lastKillerId = -1; }

    // Each "DamageRPC" once handled here: dmg, fromWhom, the actor who reported it.
    engine::Event<std::uint8_t, int, int> damageArrived;

    // Remote-call handlers (wire names equal the method names). The sender of a "DamageRPC"
    // names the attacker only if it owns the attacker's view.
    void DamageRPC(std::uint8_t dmg, int fromWhom, const netservice::NetworkMessageInfo& info);
    void UpdateHP(std::uint8_t newHP);
    void RespawnRPC();

    // The owner's hit points as a newcomer learns them ("UpdStateOnNew").
    void ApplyJoinState(float owners);
    // On the owner, when the killer camera is left.
    void Respawn();
    // The character whose view has the id of the last killer, if it is still here.
    CharacterMotor* LastKiller() const;
    // On the owner: experience through the statistics.
    void AddExp(int exp);

    CharacterMotor* motor() const;
    // Hits another peer reported past its rate, dropped on the owner.
    int droppedHits() const { return droppedHits_; }
    // Dead on this peer: from the death sequence until the respawn.
    bool dead() const { return dying_; }
    // "<b><color=#RRGGBB>killer</color></b> killed <b><color=#RRGGBB>victim</color></b>"; empty without a killer.
    static std::string KillLine(const CharacterMotor* killer, const CharacterMotor* victim);

private:
    void OnDamage(std::uint8_t dmg, int fromWhom, int sendingActor);
    void OnDie();
    engine::Routine DyingRoutine();
    engine::Routine RespawnRoutine();
    void SendHP();
    void EnableBodyParts(bool on);
    void ShowOwnHP();
    int AttackerNamedBy(int fromWhom, int sendingActor) const;
    bool HitWithinRate(int fromWhom, int sendingActor);
    std::map<std::pair<int, int>, engine::RateBudget> hitBudgets_;  // (reporting actor, attacker view)
    int droppedHits_ = 0;
    static CharacterMotor* CharacterOfView(int viewId);

    engine::Ref<CharacterMotor> motor_;
    engine::Ref<DamageReciver2> ownReceiver_;
    bool dying_ = false;
};

}  // namespace game
