// The brain of a shooter bot: a normal character (the "<id>Bot" templates) that the master
// client owns as a room object. Only on the owner's peer does it think, and it plays the
// character through the commands a player's controls give (walk, turn, look, jump, shoot,
// reload, throw): it walks the navigation mesh between the map's items and its enemies, sees
// what a ray from its eyes reaches, aims after a reaction time with an error its level sets,
// and leaves its team mates alone. Every other peer sees an ordinary character's copy.
#pragma once
#include <random>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/modes/Flag.h"
#include "game/modes/FlagPoint.h"

namespace game {

class CharacterMotor;
class CharacterDamage;
class BaseWeaponScript;
class Flag;
class FlagPoint;

class ShooterBot : public engine::Behaviour {
    ENGINE_COMPONENT(ShooterBot, engine::Behaviour)

    struct Skill {
        float reactionTime;  // seconds an enemy must stay in sight before the first shot
        float aimError;      // degrees the aim strays, drawn anew every AimDrift seconds
        float turnSpeed;     // degrees a second
    };
    static constexpr int Levels = 3;  // 0 easy, 1 normal, 2 hard
    static Skill SkillOf(int level);

    static constexpr float SightRange = 70.0f;
    static constexpr float SightPeriod = 0.2f;  // how often it looks around
    static constexpr float FieldOfView = 160.0f;
    static constexpr float EyeHeight = 1.6f;
    static constexpr float ChestHeight = 1.2f;
    static constexpr float AimDrift = 0.4f;
    static constexpr float AimTolerance = 12.0f;  // degrees off the aim it still fires
    static constexpr float EngageDistance = 14.0f;  // nearer, it stands and strafes
    static constexpr float MemorySeconds = 4.0f;    // goes where a lost enemy was seen
    static constexpr float GrenadeMinRange = 8.0f, GrenadeMaxRange = 25.0f, GrenadePeriod = 10.0f;
    // After its death, as long as a player's killer window stays up.
    static constexpr float RespawnDelay = 3.5f;
    // At a match's end it rests (in the pause mode a player's final table keeps him in).
    static constexpr float MatchRest = 6.0f;
    static constexpr float Arrived = 1.5f;
    static constexpr float PlanPeriod = 0.5f;
    // Capture the flag: nearer than this a carrier of our flag is run down, farther he is cut
    // off at his point; a guard walks within GuardRadius of its base, to a new spot every GuardPeriod.
    static constexpr float ChaseCarrierDistance = 15.0f;
    static constexpr float GuardRadius = 6.0f, GuardPeriod = 8.0f;
    static constexpr float DetourSeconds = 3.0f;
    // Within GatherDistance of an enemy flag on its base, alone, it waits up to GatherSeconds for a mate.
    static constexpr float GatherDistance = 30.0f, GatherSeconds = 8.0f;

    int level = 1;  // the owner's spawner sets it through the instantiation data

    // When created: the companions; the level from the instantiation data.
    void Awake() override;
    // Before the first frame: listens for the match's end.
    void Start() override;
    // Each frame, on the owner only.
    void Update() override;
    // After the animation: the spine leans with the look's pitch, as a player's view bends his,
    // so the stream shows the other peers where the bot aims.
    void LateUpdate() override;
    // A brain switched off forgets what it saw: awake again, it reacts anew.
    void OnDisable() override;

    CharacterMotor* motor() const;
    CharacterMotor* target() const;
    // How long the current target has stayed in sight; 0 without one.
    float TargetSeenFor() const;
    // An enemy: another living character, of another team in the team modes.
    bool IsEnemy(const CharacterMotor& other) const;
    // Nothing of the static world lies between the eyes and the other's chest.
    bool CanSee(const CharacterMotor& other) const;
    // The agent the owner walks with (none on other peers).
    engine::NavMeshAgent* agent() const { return agent_.get(); }
    engine::Vector3 eyes() const;

private:
    void Think(float now);
    void Look(float now);
    void Aim(float now);
    void Fight(float now, BaseWeaponScript* gun);
    void Walk(float now);
    void WhileDead(float now);
    void ChooseGun();
    bool Roam();
    void TurnTowards(float heading, float dt);
    void StopAll();
    engine::Routine RestAfterMatch();
    std::vector<engine::Vector3> PlacesOfInterest() const;
    // Capture the flag: where the mode calls it now (a flag to take, its point to bring a flag
    // to, a carrier to run down or cut off, its base to guard); false outside the mode.
    bool FlagObjective(float now, engine::Vector3& goal, bool& carrying);
    bool Guards() const;
    const std::vector<engine::Ref<Flag>>& ModeFlags();

    engine::Vector3 lookPoint_;
    bool looking_ = false;
    engine::Ref<engine::Transform> spine_;
    engine::Quaternion spineRest_;
    engine::Ref<CharacterMotor> motor_;
    engine::Ref<CharacterDamage> damage_;
    engine::Ref<engine::NavMeshAgent> agent_;
    engine::Ref<CharacterMotor> target_;
    std::mt19937 random_;
    bool seeded_ = false;
    std::uint32_t sightMask_ = 0;
    float nextLook_ = 0;
    float seenSince_ = 0;
    engine::Vector3 lastSeenAt_;
    float lostAt_ = -1000;
    bool chasing_ = false;
    engine::Vector3 aimError_;
    float nextDrift_ = 0;
    bool aligned_ = false;
    float lastTrigger_ = 0;
    float nextGrenade_ = 0;
    float strafe_ = 0;
    float nextStrafe_ = 0;
    float deadSince_ = -1;
    bool respawnAsked_ = false;
    float lastJump_ = -1000;
    float lastDetour_ = -1000;
    float nextPlan_ = 0;
    bool hasRoamGoal_ = false;
    float detourUntil_ = -1000;
    bool guarding_ = false;
    bool holding_ = false;
    float waitingSince_ = -1;
    bool flagsFound_ = false;
    std::vector<engine::Ref<Flag>> flags_;
    std::vector<engine::Ref<FlagPoint>> points_;
    engine::Vector3 guardSpot_;
    float nextGuardSpot_ = 0;
};

}  // namespace game
