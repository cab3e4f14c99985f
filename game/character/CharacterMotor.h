// The heart of every player character, the local player's own, the master's bots and the
// copies of the others: walking, gravity and jumps on the owner, turning towards the aim point, the start
// and stop of shooting, grenades, pause mode and the trigger zones it reacts to.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector2.h"
#include "engine/core/WorldLocal.h"
#include "game/character/CharacterEvents.h"
#include "game/character/PlayerInfo.h"
#include "game/data/GameEnums.h"

namespace engine {
class CharacterController;
}
namespace netservice {
struct NetworkMessageInfo;
class NetworkView;
}

namespace game {

class PlayerWeaponManager;
class BaseWeaponScript;
class CharacterInputController;
class Vehicle;
class CharacterSeat;
class CharacterAnimation;
class PlayerClothingManager;
class CharacterAudioController;
class JetPack;

class CharacterMotor : public engine::Behaviour {
    ENGINE_COMPONENT(CharacterMotor, engine::Behaviour)

    // The character's events live in CharacterEvents.h; these names reach the same ones.
    static constexpr auto& PlayerCrashed = CharacterEvents::PlayerCrashed;
    static constexpr auto& PlayerRespawned = CharacterEvents::PlayerRespawned;
    static constexpr auto& DamagedBySomeone = CharacterEvents::DamagedBySomeone;
    static constexpr auto& PlayerSitCar = CharacterEvents::PlayerSitCar;
    static constexpr auto& PlayerLeaveCar = CharacterEvents::PlayerLeaveCar;
    static constexpr auto& OtherPlayerStarted = CharacterEvents::OtherPlayerStarted;
    static constexpr auto& CharacterDestroyed = CharacterEvents::CharacterDestroyed;
    static constexpr float LeaveCarHeight = 2.0f;

    static constexpr float TurnSpeed = 600.0f;         // degrees per second towards the aim point
    static constexpr int JumpBufferFrames = 10;        // a jump pressed this many frames early still counts
    static constexpr float VisibilityRange = 350.0f;

    // Walk input: x strafe (right positive), y forward, each in [-1, 1].
    engine::Vector2 moveNormalDir;
    float vertVelocity = 0;
    engine::Ref<engine::CharacterController> characterController;
    float gravity = 20;
    float SpeedValue = 5;
    float currentSpeed = 5;
    float jumpSpeed = 11;
    float MAX_NEGATIVE_SPEED_VALUE = 30;
    engine::Ref<engine::GameObject> shadowPlane;
    PlayerInfo playerInfo;
    float timeInAir = 0;
    bool isJetFlying = false;
    bool isInPauseMode = false;
    float lastActTime = 0;
    TeamID myTeam = TeamID::None;
    bool isNowShooting = false;
    float lastAtGunPointTime = 0;
    engine::Ref<engine::Transform> hudPivot;
    engine::Vector3 bufMoveDir;
    float prevVelocityX = 0, prevVelocityY = 0;
    engine::Vector3 TargetAndLookPoint;
    bool isInRotatingState = false;
    float lastShootTime = 0;
    bool isPaused = false;
    int shadowPlaneLayers = 0;
    engine::Ref<engine::Transform> grenagePivot;
    BulletType curGrenadeType = BulletType::Grenade;
    engine::Ref<CharacterAnimation> characterAnimation;
    mutable engine::Ref<CharacterSeat> seat_;
    engine::Ref<PlayerClothingManager> playerClothingManager;        // found on the object
    engine::Ref<CharacterAudioController> characterAudioController;  // found on the object
    engine::Ref<JetPack> myJetPack;  // set by the jetpack when it is created
    // A bot's character (its template says so, the same on every peer): its owner, the master
    // client, runs it with a brain instead of the local player's controls and interface.
    bool isBot = false;

    // When created: companions from the object, scale by the match's global factor.
    void Awake() override;
    // Before the first frame: the start-up routine.
    void Start() override;
    // Each frame on the owner, unless paused: walk, gravity, jumps, visibility marking.
    void Update() override;
    // When destroyed: tells the match (CharacterDestroyed).
    void OnDestroy() override;
    // Pickups and the sensing zones of vehicles.
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // Controls.
    void Jump();
    void StartShoot(float holdStrength = 0);
    void StopShooting();
    void ThrowGrenade();
    void ThrowSmokeGrenade();
    // The weapon picker and the next-weapon control, on the owner.
    void SelectWeapon(int index);
    void SelectNextWeapon(int sign);
    // Each frame from the camera.
    void SetTargetAndLookPoint(engine::Vector3 point, CamMode camMode);
    void OnCursorFindAim();
    void OnCursorLostAim();
    // Animation events.
    void PushBullet();
    void ApplyMeleeAttack();
    void ThrowGrenadeAnimEvent();
    void ThrowGrenadeAnimEventEnd();
    // Guns, on the owner: a shot or a throw whose muzzle pose every peer takes from the owner
    // (the weapon manager sends and handles "PushBulletRPC" / "ThrowBulletRPC").
    void PushBulletForRPC(engine::Vector3 pos, engine::Vector3 rot, float timeSinceGameStart);
    void ThrowBulletForRPC(engine::Vector3 pos, engine::Vector3 rot, float strength);
    // Match controller.
    void EnterPauseMode();
    void OutFromPauseMode();
    void ResetOnPlayAgain();
    // On the owner, after falling off the map: back on a spawn point of its team (team B's
    // without a team), hit points and all else as they were.
    void RespawnAfterFall();
    // The jetpack, on the owner: here and, by remote call, on the other peers.
    void OnStartJetFlying();
    void OnStopJetFlying();
    // Our state for a newcomer, through the character's replication (CharacterSync).
    void OnNewPlayerJoined();
    // On the owner only, one guard at a time: a second call while one lives does nothing.
    void CallBodyguard(const std::string& guardId);
    // Destroys the called guard over the network, if there is one.
    void DestroyCurrentBodyguard();
    // The guard this character called (its Bodyguard component finds its owner through it).
    engine::GameObject* MyBodyguard() const { return myBodyguard && !myBodyguard->isDestroyed() ? myBodyguard.get() : nullptr; }
    engine::Ref<engine::GameObject> myBodyguard;
    // Control switcher, on the owner.
    void OnEnterCar(Vehicle* car);
    void OnLeaveCar(Vehicle* car);

    // Owned by the companions that write them: kills, score and the survival score by the
    // counters, hit points, the attackers and the killer by the damage companion.
    int fragsCount() const;
    int score() const;
    float survivalScore() const;
    int lastKillerId() const;
    int lastDamagedMeViewId() const;
    const std::vector<int>& myDamagers() const;

    bool IsAlive() const { return HP() > 0; }
    bool IsGrounded() const;
    bool CanJump() const { return IsGrounded(); }
    float HP() const;
    // The seat's state (CharacterSeat): in a vehicle, the vehicle offered or ridden, its view id.
    CharacterSeat* seat() const;
    bool isInCar() const;
    Vehicle* myCar() const;
    int mySittingCarViewId() const;
    int ViewId() const;
    bool IsMine() const;
    // The player of this peer: owned here and no bot. Only he gets the interface, the
    // cameras, the sounds of his own and the profile.
    bool IsLocalPlayer() const { return IsMine() && !isBot; }
    // The bot's name and level as its owner created it (the second and third instantiation data).
    static constexpr std::size_t BotNameDatum = 1;
    static constexpr std::size_t BotLevelDatum = 2;
    // Unsigned heading difference to the aim point, wrapped to [0, 180].
    float HorizontalDeltaAngleToTarget() const;
    PlayerWeaponManager* playerWeaponManager() const;
    netservice::NetworkView* photonView() const;

    // Remote-call handlers (wire names equal the method names).
    void StartShootRPC();
    void StopShootingRPC();
    void ThrowGrenadeRPC(std::uint8_t grenadeType);
    void EnterPauseModeRPC();
    void OutFromPauseModeRPC(const netservice::NetworkMessageInfo& info);
    // The match ended at `endInstant` (network time) on every peer at once: a copy's owner
    // is on his final table from then, though his own word of it comes a step or more later.
    void OnMatchEndedAt(double endInstant);
    void OnEnterCarRPC(int carViewId);
    void OnLeaveCarRPC(int carViewId);
    void OnStartJetFlyingRPC();
    void OnStopJetFlyingRPC();
    // The flight began or ended here (the owner runs the calls locally, copies receive them): the flames.
    engine::Event<bool> jetFlyingChanged;

private:
    engine::Routine StartUp();
    engine::Routine JumpAttempt();
    engine::Routine RotateToTarget(std::function<void()> onDone);
    void StartRotating(std::function<void()> onDone = {});
    void MarkVisibleEnemies();
    void FaceHeadingOf(engine::Vector3 point);
    // The local player's third-person view turns the body before a walk or a shot; a bot turns itself.
    bool TurnsWithThirdPersonView() const;
    // Heading in degrees from here to `point` on the ground plane; none when it is straight above or below.
    std::optional<float> HeadingTowards(engine::Vector3 point) const;
    BaseWeaponScript* CurrentWeapon() const;
    bool ThrowOf(BulletType type, int& count);
    Vehicle* FindVehicle(int viewId) const;
    void SetBodyCollision(bool on);

    engine::Ref<PlayerWeaponManager> weaponManager_;
    engine::Ref<CharacterInputController> inputController_;
    engine::Ref<netservice::NetworkView> view_;
    double backFromPauseAt_ = -1;  // network time its owner was last heard leaving the table
    bool reportedToController_ = false;
};

}  // namespace game
