// The map's arena pickups: every spawnPeriod seconds the master client puts an ammunition
// box or a life heart on a free point of the map, on every peer; the first local player to
// touch one takes it (a heart heals, a box gives the gun in hand its bonus ammunition and
// fills the grenades) and it goes away everywhere.
// The pickups are plain local objects; only the remote calls travel. A player who comes in
// later hears from the master client what already stands.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/data/GameEnums.h"
#include "netservice/client/NetworkBehaviour.h"
#include "netservice/client/NetworkMessageInfo.h"

namespace game {

class ArenaBonus;
class CharacterMotor;

class AmmoGenerator : public netservice::NetworkBehaviour {
    ENGINE_COMPONENT(AmmoGenerator, netservice::NetworkBehaviour)

    static constexpr float HeartHeal = 30;
    // Another peer's take counts only while its character, as this peer shows it, stands this
    // close to the pickup (the trigger and the body) plus what it can run in one stream period.
    static constexpr float TakeReach = 2.0f;
    static constexpr float TakeTravelSpeed = 12.0f;
    // A take that comes before the taker's newest state is held this long, to be checked
    // against the states that follow it (the call is reliable, the states are not).
    static constexpr float TakeWait = 0.5f;

    float spawnPeriod = 10;
    std::vector<engine::Ref<engine::Transform>> respawnPoints;
    // The points may also be the children of one object (the map's pickup points).
    engine::Ref<engine::Transform> respawnPointsContainer;
    engine::TemplateRef AmmoTemplate{"AmmoBox"};
    engine::TemplateRef LifeHeartTemplate{"LifeHeart"};

    // When created: the points from the container.
    void Awake() override;
    // Before the first frame: the spawn clock, which only the master client's copy follows.
    void Start() override;
    // Each frame: the held takes against the takers' newest states.
    void Update() override;

    // The pickup standing on a point here, if any.
    ArenaBonus* BonusAt(int point) const;
    // Something tagged as a player entered a pickup: a character of this peer takes it.
    void OnBonusEntered(ArenaBonus* bonus, engine::Collider* other);
    // A local player touched a pickup: it takes it if it can use it.
    void OnBonusTouched(ArenaBonus* bonus, CharacterMotor* player);

    // Remote-call handlers (wire names equal the method names).
    void SpawnBonusRPC(std::uint8_t point, std::uint8_t kind);
    void TakeBonusRPC(std::uint8_t point, const netservice::NetworkMessageInfo& info);
    // Takes taken from too far and refused here.
    int refusedTakes() const { return refusedTakes_; }
    // What stands on the map, as (point, kind) pairs, for a peer that has heard nothing yet.
    void StandingBonusesRPC(const netservice::ByteArray& standing);

private:
    engine::Routine SpawnClock();
    void SpawnOne();
    void Place(std::uint8_t point, std::uint8_t kind);
    void TellNewcomer();
    void Take(std::uint8_t point);
    bool SenderWithinReach(std::uint8_t point, int sender) const;
    int refusedTakes_ = 0;
    struct HeldTake {
        std::uint8_t point;
        int sender;
        float until;
    };
    std::vector<HeldTake> heldTakes_;
    // Set once this peer knows what stands: by a pickup it was told of, or by being the one who
    // decides. A peer that knows ignores the newcomers' list, which may be older than its own.
    bool heardFromMaster_ = false;
    std::vector<engine::Ref<ArenaBonus>> standing_;  // one slot per point
    std::mt19937 random_;
    bool seeded_ = false;
};

}  // namespace game
