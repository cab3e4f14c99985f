/*
 * Moves a character on its owner's peer and replays its actions on the others. There Update turns
 * the stick, gravity and jumps into moves of the CharacterController. Shooting, throws, pause and
 * jet flight share one path: the plain method acts for the owner, and the handler with the RPC
 * suffix carries the action out on each peer, reached by RpcTarget::All or by a direct call plus
 * RpcTarget::Others. Hit points, counters and the seat live in companion components and are read
 * through accessors that give a default when the companion is absent.
 */
#include "game/character/CharacterMotor.h"

#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/character/CharacterArena.h"
#include "game/character/CharacterCounters.h"
#include "game/character/CharacterDamage.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/character/CharacterAnimation.h"
#include "game/character/CharacterAudioController.h"
#include "game/character/CharacterInputController.h"
#include "game/character/CharacterSeat.h"
#include "game/character/CharacterMatch.h"
#include "game/character/CharacterSync.h"
#include "game/character/SpawnSight.h"
#include "game/character/CharacterThrows.h"
#include "game/character/JetPack.h"
#include "game/character/PlayerClothingManager.h"
#include "game/data/DataModel.h"
#include "game/vehicles/Vehicle.h"
#include "game/weapons/IDamageReciver.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"
#include "netservice/client/RpcRegistry.h"

namespace game {

using engine::Vector3;
using netservice::RpcCaller;
using netservice::RpcTarget;

ENGINE_REGISTER(CharacterMotor) {
    t.Field("characterController", &CharacterMotor::characterController);
    t.Field("gravity", &CharacterMotor::gravity).Range(0, 200);
    t.Field("SpeedValue", &CharacterMotor::SpeedValue).Range(0, 100);
    t.Field("jumpSpeed", &CharacterMotor::jumpSpeed).Range(0, 100);
    t.Field("MAX_NEGATIVE_SPEED_VALUE", &CharacterMotor::MAX_NEGATIVE_SPEED_VALUE).Range(0, 500);
    t.Field("shadowPlane", &CharacterMotor::shadowPlane);
    t.Field("playerInfo", &CharacterMotor::playerInfo);
    t.Field("hudPivot", &CharacterMotor::hudPivot);
    t.Field("shadowPlaneLayers", &CharacterMotor::shadowPlaneLayers);
    t.Field("grenagePivot", &CharacterMotor::grenagePivot);
    t.Field("characterAnimation", &CharacterMotor::characterAnimation);
    t.Field("isBot", &CharacterMotor::isBot);
    t.Method("PushBullet", &CharacterMotor::PushBullet);
    t.Method("ApplyMeleeAttack", &CharacterMotor::ApplyMeleeAttack);
    t.Method("ThrowGrenadeAnimEvent", &CharacterMotor::ThrowGrenadeAnimEvent);
    t.Method("ThrowGrenadeAnimEventEnd", &CharacterMotor::ThrowGrenadeAnimEventEnd);
}

// Everything a character's owner says about it may come from its owner only.
NETWORK_RPCS(CharacterMotor) {
    // These strings are the names the view_->RPC calls below send, so a name has to change in both
    // places together.
    t.Rpc("StartShootRPC", &CharacterMotor::StartShootRPC, RpcCaller::Owner);
    t.Rpc("StopShootingRPC", &CharacterMotor::StopShootingRPC, RpcCaller::Owner);
    t.Rpc("ThrowGrenadeRPC", &CharacterMotor::ThrowGrenadeRPC, RpcCaller::Owner);
    t.Rpc("EnterPauseModeRPC", &CharacterMotor::EnterPauseModeRPC, RpcCaller::Owner);
    t.Rpc("OutFromPauseModeRPC", &CharacterMotor::OutFromPauseModeRPC, RpcCaller::Owner);
    t.Rpc("OnStartJetFlyingRPC", &CharacterMotor::OnStartJetFlyingRPC, RpcCaller::Owner);
    t.Rpc("OnStopJetFlyingRPC", &CharacterMotor::OnStopJetFlyingRPC, RpcCaller::Owner);
}

void CharacterMotor::Awake() {
    weaponManager_ = GetComponent<PlayerWeaponManager>();
    inputController_ = GetComponent<CharacterInputController>();
    view_ = GetComponent<netservice::NetworkView>();
    // A reference already set through the registered field is kept; the lookup only fills an empty
    // one. The same goes for characterController.
    if (!characterAnimation) characterAnimation = GetComponent<CharacterAnimation>();
    playerClothingManager = GetComponent<PlayerClothingManager>();
    characterAudioController = GetComponent<CharacterAudioController>();
    if (!characterController) characterController = GetComponent<engine::CharacterController>();
    if (weaponManager_) {
        weaponManager_->botDriven = isBot;
        engine::Ref<CharacterMotor> self = this;
        weaponManager_->carriedByCharacter = true;
        // The callback holds a Ref and tests it, so a call that comes after the motor is gone does
        // nothing.
        weaponManager_->stopShooting = [self] {
            if (self) self->StopShooting();
        };
    }
    const float k = CharacterMatch::globalScaleKoeff.get();
    // Multiplied into the scale the object already has, so its own proportions stay.
    transform()->SetLocalScale(transform()->localScale() * k);
    lastActTime = engine::Time::time();
    // The team travels as the first instantiation datum; anything outside TeamID reads as None.
    if (view_) {
        const auto& data = view_->instantiationData();
        if (!data.empty()) {
            // A datum that is not a byte gives a null pointer here and reads as None too. With no
            // data at all myTeam keeps the value it had.
            const std::uint8_t* team = data[0].Get<std::uint8_t>();
            myTeam = !team ? TeamID::None : *team == 1 ? TeamID::TeamA : *team == 2 ? TeamID::TeamB : TeamID::None;
        }
    }
}

void CharacterMotor::Start() { StartRoutine(StartUp()); }

engine::Routine CharacterMotor::StartUp() {
    if (isBot) {
        const auto& data = view_ ? view_->instantiationData() : std::vector<netservice::Value>{};
        // A bot carries its name in its instantiation data instead of taking a nickname. A list
        // that is too short, or a datum that is no string, gives "Bot".
        const std::string* name = data.size() > BotNameDatum ? data[BotNameDatum].Get<std::string>() : nullptr;
        playerInfo.name = name ? *name : "Bot";
    } else if (netservice::Network* net = netservice::Network::Current(); net && view_) {
        playerInfo.name = net->NicknameOf(view_->ownerActor());
        // The owner's nickname may come after his character (its own message, often a frame
        // later): tags, the kill feed and the tables follow it.
        net->nicknameChanged.Subscribe(this, [this, net](int32_t actor) {
            // The event reports any actor's change, hence the comparison with this view's owner.
            if (view_ && actor == view_->ownerActor()) playerInfo.name = net->NicknameOf(actor);
        });
    }
    if (!IsMine()) {
        engine::Vector3 e = transform()->localEulerAngles();
        transform()->SetLocalEulerAngles({e.x, -100.0f, e.z});
    }
    if (!IsLocalPlayer()) {
        // For a character that is not the local player everything below waits here until a match
        // exists: the speed, the clothing and the announcement. The local player goes straight on.
        co_await engine::Until([] { return CharacterMatch::current.get() != nullptr; });
        if (shadowPlane) shadowPlane->SetActive(false);
    }
    co_await engine::NextFrame();
    currentSpeed = SpeedValue;
    if (playerClothingManager) playerClothingManager->ApplySkinClothing(*this);
    // The master's bots are other players to its match as to everyone else's.
    if (!IsLocalPlayer()) {
        // A frame has passed since the wait, so the match is looked up again before the character
        // is announced.
        if (CharacterMatch::current.get()) {
            OtherPlayerStarted->Raise(this);
            reportedToController_ = true;
        }
    }
}

PlayerWeaponManager* CharacterMotor::playerWeaponManager() const { return weaponManager_.get(); }
netservice::NetworkView* CharacterMotor::photonView() const { return view_.get(); }

bool CharacterMotor::IsMine() const { return view_ && view_->isMine(); }
// The hit points are kept by the damage companion; a character without one reports 0.
float CharacterMotor::HP() const {
    const CharacterDamage* d = GetComponent<CharacterDamage>();
    return d ? d->hitPoints : 0;
}

int CharacterMotor::score() const {
    const CharacterCounters* c = GetComponent<CharacterCounters>();
    return c ? c->score : 0;
}

int CharacterMotor::fragsCount() const {
    const CharacterCounters* c = GetComponent<CharacterCounters>();
    return c ? c->fragsCount : 0;
}
float CharacterMotor::survivalScore() const {
    const CharacterCounters* c = GetComponent<CharacterCounters>();
    return c ? c->survivalScore : 0.0f;
}
int CharacterMotor::lastKillerId() const {
    const CharacterDamage* d = GetComponent<CharacterDamage>();
    return d ? d->lastKillerId : 0;
}
int CharacterMotor::lastDamagedMeViewId() const {
    const CharacterDamage* d = GetComponent<CharacterDamage>();
    return d ? d->lastDamagedMeViewId : 0;
}
const std::vector<int>& CharacterMotor::myDamagers() const {
    // The method returns a reference, so the empty list has to outlive the call.
    static const std::vector<int> none;
    const CharacterDamage* d = GetComponent<CharacterDamage>();
    return d ? d->myDamagers : none;
}
// 0 stands for no view, the same value the damage code uses for no player.
int CharacterMotor::ViewId() const { return view_ ? view_->ViewId() : 0; }

bool CharacterMotor::IsGrounded() const { return characterController && characterController->isGrounded; }

BaseWeaponScript* CharacterMotor::CurrentWeapon() const {
    return weaponManager_ ? weaponManager_->currentWeapon() : nullptr;
}

void CharacterMotor::Update() {
    // Another peer's character is not moved from here, and a paused one stays where it was put.
    if (!IsMine() || isPaused) return;
    const float dt = engine::Time::deltaTime();

    // A start of walking turns the character towards where the camera looks.
    if ((prevVelocityX == 0 && moveNormalDir.x != 0) || (prevVelocityY == 0 && moveNormalDir.y != 0)) StartRotating();
    // With the last stick remembered, the test above holds only on the frame an axis leaves 0, so
    // a held stick does not start a new turn every frame.
    prevVelocityX = moveNormalDir.x;
    prevVelocityY = moveNormalDir.y;
    if (vertVelocity > 2 && timeInAir > 0.2f) StartRoutine(JumpAttempt());

    if (IsGrounded()) {
        timeInAir = 0;
        // On the ground gravity keeps adding up until it passes -1, then starts again from 0, so
        // the character is pressed lightly downwards and a landing drops its fall speed. With a
        // gravity of 20 and frames of 0.02 s the speed runs -0.4, -0.8, -1.2, then back to 0 and
        // -0.4. A positive speed is left alone, or a jump would be cancelled on its first frame.
        if (vertVelocity < -1 && !isJetFlying) vertVelocity = 0;
    } else {
        timeInAir += dt;
    }
    // Jet flight suspends gravity. Otherwise the fall speed is capped; the cap is a positive
    // number, negated here.
    if (!isJetFlying) vertVelocity = std::max(vertVelocity - gravity * dt, -MAX_NEGATIVE_SPEED_VALUE);

    // A dead or seated character is not moved by its controller.
    if (IsAlive() && !isInCar() && characterController) {
        // The stick's vector as it comes: half tilt walks at half speed.
        Vector3 d = transform()->TransformDirection({moveNormalDir.x, 0, moveNormalDir.y});
        bufMoveDir = {d.x * currentSpeed, vertVelocity, d.z * currentSpeed};
        // Move takes this frame's displacement, while bufMoveDir keeps the same vector per second.
        // At a speed of 6, a full tilt gives 6 a second and 0.12 in a frame of 0.02 s.
        characterController->Move(Vector3{d.x * currentSpeed, vertVelocity, d.z * currentSpeed} * dt);
    }
    // The marking looks through this peer's main camera, which is not a bot's view.
    if (!isBot) MarkVisibleEnemies();
}

void CharacterMotor::Jump() { StartRoutine(JumpAttempt()); }

// Tries again on each of JumpBufferFrames frames, so a jump asked for shortly before landing still
// happens; if the ground is not reached in that time the request lapses. The speed is assigned,
// not added, so two attempts that overlap on one landing do not sum up.
engine::Routine CharacterMotor::JumpAttempt() {
    for (int frame = 0; frame < JumpBufferFrames; ++frame) {
        if (IsGrounded()) {
            vertVelocity = jumpSpeed;
            co_return;
        }
        co_await engine::NextFrame();
    }
}

std::optional<float> CharacterMotor::HeadingTowards(Vector3 point) const {
    Vector3 to = point - transform()->position();
    to.y = 0;
    // A point straight above or below gives no heading. The limit is on the squared length, so
    // 1e-8 means a horizontal distance of 0.0001.
    if (to.sqrMagnitude() < 1e-8f) return std::nullopt;
    return engine::Quaternion::LookRotation(to).eulerAngles().y;
}

// With no heading to the target the difference counts as 0, so callers take the character as
// already facing it.
float CharacterMotor::HorizontalDeltaAngleToTarget() const {
    const std::optional<float> target = HeadingTowards(TargetAndLookPoint);
    // Wrapped, so that 359 and 1 degrees are 2 apart.
    return target ? std::fabs(engine::Mathf::DeltaAngle(transform()->eulerAngles().y, *target)) : 0.0f;
}

// False without a match as well, so there StartShoot fires without turning first.
bool CharacterMotor::TurnsWithThirdPersonView() const {
    const CharacterMatch* match = CharacterMatch::current;
    return !isBot && match && match->CurrentCameraMode() == CameraMode::TPS;
}

void CharacterMotor::StartRotating(std::function<void()> onDone) { StartRoutine(RotateToTarget(std::move(onDone))); }

engine::Routine CharacterMotor::RotateToTarget(std::function<void()> onDone) {
    // Outside the third-person view the routine ends at once and onDone is not called. StartShoot
    // passes its callback only after making the same test.
    if (!TurnsWithThirdPersonView()) co_return;
    while (HorizontalDeltaAngleToTarget() > 1.0f) {
        // The target is read anew each frame, so the turn follows a moving aim. The dereference
        // relies on the loop condition: a difference above 1 degree is only returned when a
        // heading exists.
        const float heading = engine::Mathf::MoveTowardsAngle(transform()->eulerAngles().y, *HeadingTowards(TargetAndLookPoint),
                                                              TurnSpeed * engine::Time::deltaTime());
        transform()->SetRotation(engine::Quaternion::Euler(0, heading, 0));
        isInRotatingState = true;
        co_await engine::NextFrame();
    }
    // Must be cleared before onDone: the callback is StartShoot, which returns at once while this
    // flag is set, and the shot would be lost.
    isInRotatingState = false;
    if (onDone) onDone();
}

// Turns in one step, without TurnSpeed, and sets pitch and roll to 0. Without a heading the
// rotation stays as it is.
void CharacterMotor::FaceHeadingOf(Vector3 point) {
    if (const std::optional<float> heading = HeadingTowards(point))
        transform()->SetRotation(engine::Quaternion::Euler(0, *heading, 0));
}

// The point is always stored, but the body follows it at once only while moving, shooting or under
// the near camera. Otherwise a standing character keeps its heading while the view wanders, and
// RotateToTarget turns it when it starts to walk or shoot.
void CharacterMotor::SetTargetAndLookPoint(Vector3 point, CamMode camMode) {
    TargetAndLookPoint = point;
    const bool moving = characterController && characterController->velocity.sqrMagnitude() > 0;
    if (moving || camMode == CamMode::TPSnear || isNowShooting) FaceHeadingOf(point);
}

void CharacterMotor::StartShoot(float) {
    if (isNowShooting) return;
    BaseWeaponScript* weapon = CurrentWeapon();
    const float duration = weapon ? weapon->shootDuration : 0.0f;
    // The time since the last shot must reach shootDuration. With 0.5 and a shot at 10.0, a
    // request at 10.3 is dropped and one at 10.5 passes. A dropped request is not queued.
    if (engine::Time::time() - lastShootTime < duration || (weapon && weapon->isReloading)) return;
    if (TurnsWithThirdPersonView()) {
        // A turn is already under way, so a second one with its own callback is not started.
        if (isInRotatingState) return;
        if (HorizontalDeltaAngleToTarget() > 1.0f) {
            // The shot is put off until the body faces the target; the callback then enters
            // StartShoot again and passes every check afresh.
            StartRotating([this] { StartShoot(); });
            return;
        }
    }
    isNowShooting = true;
    if (!IsMine()) return;
    // The owner runs the handler directly, so its shot does not wait for the network and works
    // without a view. Others leaves this peer out, or the handler would run twice here.
    StartShootRPC();
    if (view_) view_->RPC("StartShootRPC", RpcTarget::Others);
}

void CharacterMotor::StartShootRPC() {
    isNowShooting = true;
    if (weaponManager_) weaponManager_->attackHeld = true;
    if (BaseWeaponScript* weapon = CurrentWeapon()) {
        // The start of the interval StartShoot measures. It is set only with a gun in hand, while
        // the two flags above are set either way.
        lastShootTime = engine::Time::time();
        weapon->StartShooting();
        if (characterAnimation) characterAnimation->Shoot();
    }
}

// Does not ask whether a shot is in progress, so each call on the owner is sent to the others.
void CharacterMotor::StopShooting() {
    if (!IsMine()) return;
    StopShootingRPC();
    if (view_) view_->RPC("StopShootingRPC", RpcTarget::Others);
}

void CharacterMotor::StopShootingRPC() {
    isNowShooting = false;
    if (characterAnimation) characterAnimation->UnShoot();
    if (weaponManager_) weaponManager_->attackHeld = false;
    if (BaseWeaponScript* weapon = CurrentWeapon()) weapon->StopShooting();
}

void CharacterMotor::OnCursorFindAim() {
    if (!isNowShooting) StartShoot();
}
void CharacterMotor::OnCursorLostAim() { StopShooting(); }

void CharacterMotor::PushBullet() {
    BaseWeaponScript* weapon = CurrentWeapon();
    // A gun whose object, or a parent of it, is switched off fires nothing.
    if (weapon && weapon->gameObject()->activeInHierarchy()) weapon->PushBullet();
}

void CharacterMotor::PushBulletForRPC(Vector3 pos, Vector3 rot, float timeSinceGameStart) {
    if (weaponManager_) weaponManager_->PushBulletForRPC(pos, rot, timeSinceGameStart);
}
void CharacterMotor::ThrowBulletForRPC(Vector3 pos, Vector3 rot, float strength) {
    if (weaponManager_) weaponManager_->ThrowBulletForRPC(pos, rot, strength);
}

void CharacterMotor::ApplyMeleeAttack() { CharacterThrows::ApplyMeleeAttack(*this); }
void CharacterMotor::ThrowGrenadeAnimEvent() { CharacterThrows::ReleaseGrenade(*this); }
void CharacterMotor::ThrowGrenadeAnimEventEnd() { CharacterThrows::EndGrenadeThrow(*this); }

// The count is taken by reference, so the decrement lands in the weapon manager's own field. False
// means nothing was thrown: not the owner, or none left.
bool CharacterMotor::ThrowOf(BulletType type, int& count) {
    if (!IsMine() || count <= 0) return false;
    StartRotating();
    // All includes this peer, so the throw animation starts here from the handler too. The grenade
    // itself is released by a separate call, ThrowGrenadeAnimEvent.
    if (view_) view_->RPC("ThrowGrenadeRPC", RpcTarget::All, static_cast<std::uint8_t>(type));
    --count;
    return true;
}

void CharacterMotor::ThrowGrenade() {
    if (weaponManager_) ThrowOf(BulletType::Grenade, weaponManager_->grenadesCount);
}
void CharacterMotor::ThrowSmokeGrenade() {
    if (weaponManager_) ThrowOf(BulletType::SmokeGrenade, weaponManager_->smokeGrenadesCount);
}

void CharacterMotor::SelectWeapon(int index) {
    if (IsMine() && weaponManager_) weaponManager_->SelectWeaponById(index);
}

void CharacterMotor::SelectNextWeapon(int sign) {
    if (IsMine() && weaponManager_) weaponManager_->SelectNextWeapon(sign);
}

void CharacterMotor::ThrowGrenadeRPC(std::uint8_t grenadeType) {
    // The byte comes over the network, so it is checked before the cast; otherwise curGrenadeType
    // could hold a bullet type that is no grenade.
    if (grenadeType != static_cast<std::uint8_t>(BulletType::Grenade) &&
        grenadeType != static_cast<std::uint8_t>(BulletType::SmokeGrenade)) {
        engine::Log::Warning("character view ", ViewId(), ": grenade type ", int(grenadeType), " is no grenade; ignored");
        return;
    }
    curGrenadeType = static_cast<BulletType>(grenadeType);
    if (characterAnimation) characterAnimation->ThrowGrenade();
    if (BaseWeaponScript* weapon = CurrentWeapon()) weapon->OnPlyerThrowGrenade();
}

void CharacterMotor::EnterPauseMode() {
    // Set before the move below, so that Update no longer walks the character away from the hidden
    // point. A seated character stays in its vehicle.
    isPaused = true;
    if (IsMine()) {
        if (!isInCar())
            if (CharacterArena* arena = CharacterArena::current)
                if (engine::Transform* hidden = arena->GetHiddedRespawnPoint())
                    transform()->SetPosition(hidden->position());
        StopShooting();
    }
    if (view_ && IsMine()) view_->RPC("EnterPauseModeRPC", RpcTarget::All);
    if (characterAnimation) characterAnimation->EnterPauseMode();
}

void CharacterMotor::EnterPauseModeRPC() {
    isPaused = true;
    // Only the weapon is stopped here. The shooting flags are cleared by StopShootingRPC, which
    // the owner sends just before this call.
    if (BaseWeaponScript* weapon = CurrentWeapon()) weapon->StopShooting();
}

// Back within this much before the end instant counts as back in the new match: an owner whose
// clock runs a little ahead ends, and may leave his table, before the end here.
constexpr double ClockSlack = 0.5;

// Marks another peer's player as paused at the end of a match unless he has already come back.
// With an end at 100, a return stamped 99.6 counts for the new match and leaves him playing, while
// one stamped 80 gets him paused.
void CharacterMotor::OnMatchEndedAt(double endInstant) {
    if (IsMine() || isBot || backFromPauseAt_ >= endInstant - ClockSlack) return;
    isPaused = true;
}

void CharacterMotor::OutFromPauseMode() {
    isPaused = false;
    if (!isInCar() && IsMine()) {
        // Placed as the respawn places it: a general point outside the team modes.
        if (engine::Transform* p = SpawnSight::Choose(this, myTeam)) {
            transform()->SetPosition(p->position());
            // Only the heading is taken from the point, so a tilted one does not tilt the
            // character.
            transform()->SetRotation(engine::Quaternion::Euler(0, p->eulerAngles().y, 0));
        }
    }
    if (view_ && IsMine()) view_->RPC("OutFromPauseModeRPC", RpcTarget::All);
}

void CharacterMotor::OutFromPauseModeRPC(const netservice::NetworkMessageInfo& info) {
    isPaused = false;
    // OnMatchEndedAt compares this with the end instant, so both have to be on the same clock.
    backFromPauseAt_ = info.timestamp;
    // The object is activated before the animation and the weapons are reset, so that they work on
    // an active object.
    gameObject()->SetActive(true);
    isInPauseMode = false;
    if (characterAnimation) characterAnimation->OnRespawn();
    if (weaponManager_) weaponManager_->OnRespawn();
}

// Restores the owner's hit points, frags, fuel and magazine but does not move the character. The
// heal is the whole max_hp, enough to fill up from any level.
void CharacterMotor::ResetOnPlayAgain() {
    if (!IsMine()) return;
    // Through the receiver, so that every peer and our own health bar hear the new hit points.
    if (auto* receiver = GetComponent<IDamageReciver>()) receiver->Heal(static_cast<float>(playerInfo.max_hp));
    else if (auto* damage = GetComponent<CharacterDamage>()) damage->FillHitPoints();
    if (auto* counters = GetComponent<CharacterCounters>()) counters->ResetFragsCount();
    if (myJetPack) myJetPack->AddFuel(JetPack::PickupFuel);
    // A new match starts with a full magazine, as a respawn does.
    if (BaseWeaponScript* gun = CurrentWeapon()) gun->ResetAmmoCount();
}

void CharacterMotor::RespawnAfterFall() {
    CharacterArena* arena = CharacterArena::current;
    engine::Transform* p = arena && IsMine() ? arena->GetRespawnPoint(myTeam) : nullptr;
    // Without an arena or a point, or on a peer that is not the owner, nothing changes, the fall
    // speed included.
    if (!p) return;
    transform()->SetPosition(p->position());
    // The fall's speed is not carried onto the spawn point.
    vertVelocity = 0;
}

void CharacterMotor::OnStartJetFlying() {
    if (!IsMine()) return;
    // As with shooting, the owner's handler runs directly and only the other peers get the
    // message.
    OnStartJetFlyingRPC();
    if (view_) view_->RPC("OnStartJetFlyingRPC", RpcTarget::Others);
}

void CharacterMotor::OnStopJetFlying() {
    if (!IsMine()) return;
    OnStopJetFlyingRPC();
    if (view_) view_->RPC("OnStopJetFlyingRPC", RpcTarget::Others);
}

void CharacterMotor::OnStartJetFlyingRPC() {
    isJetFlying = true;
    // Raised on each call, even when the flight was already known, as after the repeat in
    // OnNewPlayerJoined; listeners have to bear the same value twice.
    jetFlyingChanged.Raise(true);
}

void CharacterMotor::OnStopJetFlyingRPC() {
    isJetFlying = false;
    jetFlyingChanged.Raise(false);
}

void CharacterMotor::OnNewPlayerJoined() {
    if (CharacterSync* sync = GetComponent<CharacterSync>()) sync->OnNewPlayerJoined();
    // A newcomer sees a flight in progress too (the others hear it again, which changes nothing).
    if (IsMine() && isJetFlying && view_) view_->RPC("OnStartJetFlyingRPC", RpcTarget::Others);
}

void CharacterMotor::CallBodyguard(const std::string& guardId) {
    DataModel* data = DataModel::instance;
    // One bodyguard at a time: while MyBodyguard() still finds one, a further call does nothing.
    if (!data || !IsMine() || isBot || MyBodyguard()) return;
    const std::string name = data->BodyguardTemplateName(guardId);
    if (name.empty()) return;
    // Three units ahead and two to the left. At the origin, with forward (0, 0, 1) and right (1,
    // 0, 0), that is (-2, 0, 3).
    Vector3 at = transform()->position() + transform()->forward() * 3.0f - transform()->right() * 2.0f;
    if (netservice::Network* net = netservice::Network::Current()) myBodyguard = net->Instantiate(name, at, transform()->rotation());
}

void CharacterMotor::DestroyCurrentBodyguard() {
    engine::GameObject* guard = MyBodyguard();
    // The field is cleared first and the local pointer keeps the object for the destruction below.
    myBodyguard = nullptr;
    if (!guard) return;
    netservice::Network* net = netservice::Network::Current();
    // When there is no network, or it does not destroy the object, the guard is removed on this
    // peer alone.
    if (!net || !net->Destroy(guard)) engine::Destroy(guard);
}

// Stamps lastAtGunPointTime on the characters our player can see. The camera test comes first, so
// rays are cast only for those near the screen.
void CharacterMotor::MarkVisibleEnemies() {
    CharacterMatch* match = CharacterMatch::current;
    if (!match) return;
    const float now = engine::Time::time();
    engine::Camera* cam = engine::Camera::main();
    for (CharacterMotor* other : match->OtherCharacters()) {
        if (!other) continue;
        if (MultiplayerController::gameType.get() == GameMode::TeamFight && match->IsTeamMate(other->myTeam)) {
            // A team mate in this mode is stamped without a test of sight, even with no camera.
            other->lastAtGunPointTime = now;
            continue;
        }
        if (!cam) continue;
        Vector3 vp = cam->WorldToViewportPoint(other->transform()->position() + Vector3{0, 1.3f, 0});
        // The screen spans 0 to 1 on both axes, and a z of 0 or less lies behind the camera. The
        // margins reach past the edges: an x of 1.2 is still tested further, one of 1.6 is not.
        if (vp.z <= 0 || vp.x < -0.5f || vp.x > 1.5f || vp.y < -0.4f || vp.y > 1.3f) continue;
        Vector3 from = transform()->position() + Vector3{0, 1, 0};
        Vector3 dir = other->transform()->position() - from;
        engine::RaycastHit hit;
        // The first thing the ray meets must carry the "Player" tag, so a wall in between leaves
        // the old time in place.
        if (engine::Physics::Raycast(from, dir.normalized(), hit, VisibilityRange) && hit.collider &&
            hit.collider->CompareTag("Player"))
            other->lastAtGunPointTime = now;
    }
}

void CharacterMotor::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    if (other->CompareTag("JPFuel")) {
        // The fuel goes to the owner's jetpack; every peer takes the pickup away.
        if (IsMine() && myJetPack) myJetPack->AddFuel(JetPack::PickupFuel);
        engine::Destroy(other->gameObject());
        return;
    }
}

// The vehicles' sensing zones are the seat's (CharacterSeat).
void CharacterMotor::OnTriggerExit(engine::Collider*) {}

Vehicle* CharacterMotor::FindVehicle(int viewId) const { return Vehicle::Find(viewId); }

void CharacterMotor::SetBodyCollision(bool on) {
    if (characterController) characterController->SetEnabled(on);
}

CharacterSeat* CharacterMotor::seat() const {
    // Looked up on first use and then kept. While none is found each call searches again, so a
    // seat added later is still picked up.
    if (!seat_) seat_ = GetComponent<CharacterSeat>();
    return seat_.get();
}
bool CharacterMotor::isInCar() const { return seat() && seat()->isInCar; }
Vehicle* CharacterMotor::myCar() const { return seat() ? seat()->myCar.get() : nullptr; }
// -1 means no vehicle here, unlike ViewId(), which gives 0 for no view.
int CharacterMotor::mySittingCarViewId() const { return seat() ? seat()->mySittingCarViewId : -1; }

// Boarding is the seat's (CharacterSeat); these keep the motor's names.
void CharacterMotor::OnEnterCar(Vehicle* car) { if (auto* s = GetComponent<CharacterSeat>()) s->OnEnterCar(car); }
// In spite of the name this is not among the motor's registered remote calls above; it is an
// ordinary call that passes the vehicle's view id to the seat.
void CharacterMotor::OnEnterCarRPC(int carViewId) { if (auto* s = GetComponent<CharacterSeat>()) s->SitFromState(carViewId); }
void CharacterMotor::OnLeaveCar(Vehicle* car) { if (auto* s = GetComponent<CharacterSeat>()) s->OnLeaveCar(car); }
void CharacterMotor::OnLeaveCarRPC(int carViewId) { if (auto* s = GetComponent<CharacterSeat>()) s->OnLeaveCarRPC(carViewId); }

void CharacterMotor::OnDestroy() {
    // The pointer is still good during the event but not afterwards, so a listener that keeps
    // characters has to drop this one now.
    CharacterDestroyed->Raise(this);
}

}  // namespace game
