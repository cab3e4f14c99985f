/*
 * Keeps a vehicle's hit points, seat, physics sleep and mounted gun in step between the peers. A
 * hit is sent to everybody, but only the owner subtracts it and sends the new total back to all,
 * and UpdateHp then lights the fire or starts the crash. Seat calls arrive in the two Call
 * handlers, which check the sender before running the virtual methods that subclasses extend. An
 * empty vehicle is put to sleep by a timer on its owner, and isBusyByPlayer is the flag that holds
 * this off.
 */
#include "game/vehicles/Vehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/pool/ObjectPool.h"
#include "game/movesync/SmoothMove.h"
#include "game/weapons/BaseWeaponScript.h"
#include "game/weapons/WeaponsPoolManager.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"
#include "netservice/client/RpcRegistry.h"

namespace game {

using engine::Vector3;
using netservice::NetworkMessageInfo;
using netservice::NetworkView;
using netservice::RpcCaller;
using netservice::RpcTarget;

ENGINE_REGISTER(Vehicle) {
    t.Field("vehicleType", &Vehicle::vehicleType);
    t.Field("maxHP", &Vehicle::maxHP).Range(1, 1e6);
    t.Field("PlayerPlacePivot", &Vehicle::PlayerPlacePivot);
    t.Field("expPoints", &Vehicle::expPoints);
    t.Field("gunController", &Vehicle::gunController);
    t.Field("hudPivot", &Vehicle::hudPivot);
    t.Field("FumePivot", &Vehicle::FumePivot);
    t.Field("carName", &Vehicle::carName);
    t.Field("maxSpeed", &Vehicle::maxSpeed).Range(0, 1e3);
}

NETWORK_RPCS(Vehicle) {
    // The peer that scored the hit reports it, whoever that is; the resulting hit points are the
    // owner's to announce.
    t.Rpc("ApplyDamageRPC", &Vehicle::ApplyDamageRPC, RpcCaller::Anyone);
    t.Rpc("UpdateHp", &Vehicle::UpdateHp, RpcCaller::Owner);
    // The rider taking a vehicle over calls before the ownership has reached him: the handlers check.
    t.Rpc("OnPlayerSitMeRPC", &Vehicle::OnPlayerSitMeCall, RpcCaller::Anyone);
    t.Rpc("OnPlayerLeaveMeRPC", &Vehicle::OnPlayerLeaveMeCall, RpcCaller::Anyone);
    // The gun calls are open for the same reason as the seat calls, and each handler asks
    // FromOwnerOrRider before it acts.
    t.Rpc("StartShootRPC", &Vehicle::StartShootRPC, RpcCaller::Anyone);
    t.Rpc("StopShootRPC", &Vehicle::StopShootRPC, RpcCaller::Anyone);
    t.Rpc("PushBulletRPC", &Vehicle::PushBulletRPC, RpcCaller::Anyone);
    // Only the owner counts the gun's magazine.
    t.Rpc("ReloadR", &Vehicle::ReloadR, RpcCaller::Owner);
}

namespace {
NetworkView* ViewOf(engine::GameObject* o) { return o ? o->GetComponent<NetworkView>() : nullptr; }
NetworkView* FindView(int viewId) {
    netservice::Network* net = netservice::Network::Current();
    return net ? net->FindView(viewId) : nullptr;
}
}  // namespace

Vehicle* Vehicle::Find(int viewId) {
    NetworkView* v = FindView(viewId);
    return v ? v->GetComponent<Vehicle>() : nullptr;
}

int Vehicle::ViewId() const {
    NetworkView* v = networkView();
    return v ? v->ViewId() : 0;
}

engine::GameObject* Vehicle::driverObject() const {
    // The driver is held through another type, so the cast goes across to the component. An empty
    // reference passes through as null.
    auto* c = dynamic_cast<engine::Component*>(myDriver.GetObject());
    return c ? c->gameObject() : nullptr;
}

bool Vehicle::Shootable() const { return static_cast<bool>(gunController); }

// More than a question: it also refreshes isBusyByPlayer from what is really in the seat, either a
// child of the pivot or a driver, and other methods then go by that value.
bool Vehicle::AreFreeForSitting() {
    engine::Transform* seat = PlayerPlacePivot.get();
    isBusyByPlayer = (seat && seat->childCount() > 0) || driverObject() != nullptr;
    return hp_ > 0 && !isBusyByPlayer && !heldOnBeam;
}

// The character already in the seat passes too, so a seat call that arrives after the driver has
// been set is not refused. Unlike AreFreeForSitting, this changes nothing.
bool Vehicle::SeatFreeFor(int characterViewId) const {
    engine::GameObject* d = driverObject();
    if (!d) return hp_ > 0;
    NetworkView* v = ViewOf(d);
    return v && v->ViewId() == characterViewId;
}

void Vehicle::Awake() {
    smoothMove = GetComponent<SmoothMove>();
    hp_ = maxHP;
    if (netservice::Network* net = netservice::Network::Current())
        net->ownershipRequested.Subscribe(this, [this](NetworkView* v, int32_t actor) { OnOwnershipAsked(v, actor); });
    if (gunController) {
        // The gun gets this vehicle as its delegate, whose StartShoot, StopShooting and
        // PushBulletForRPC pass the firing on to all peers.
        gunController->shootRPCDelegate = this;
        gunController->parentView = networkView();
    }
}

void Vehicle::Start() { StartRoutine(StartUp()); }

engine::Routine Vehicle::StartUp() {
    // An UpdateHp may have come before Start; filling up to maxHP then would undo the damage it
    // reported.
    if (!hpSet_) hp_ = maxHP;
    isClone = !isMine();
    co_await engine::NextFrame();
}

// Only an empty vehicle, or one whose rider belongs to the asking peer, changes hands.
void Vehicle::OnOwnershipAsked(NetworkView* v, int32_t actor) {
    // The event comes for any view, so each vehicle picks out its own, and only the current owner
    // may give it away.
    if (v != networkView() || !v->isMine()) return;
    if (heldOnBeam) {
        engine::Log::Info("vehicle view ", ViewId(), ": actor ", actor, " asked for it while it is held; refused");
        return;
    }
    engine::GameObject* d = driverObject();
    NetworkView* dv = ViewOf(d);
    // A driver without a network view cannot be matched to an actor, so his vehicle is kept as
    // well.
    if (d && (!dv || dv->ownerActor() != actor)) {
        engine::Log::Info("vehicle view ", ViewId(), ": actor ", actor, " asked for it while it is driven; refused");
        return;
    }
    v->TransferOwnership(actor);
}

bool Vehicle::FromOwnerOrRider(const NetworkMessageInfo& info) const {
    NetworkView* v = networkView();
    if (!v) return false;
    // The owner's word counts, and so does that of the peer whose character is driving, because
    // his ownership may not have arrived yet.
    if (info.sender == v->ownerActor()) return true;
    NetworkView* dv = ViewOf(driverObject());
    return dv && dv->ownerActor() == info.sender;
}

void Vehicle::LateUpdate() {
    // Stands before the early returns, so the greatest height is tracked for an empty vehicle too.
    highest_ = std::max(highest_, transform()->position().y);
    if (!isBusyByPlayer) return;
    engine::GameObject* d = driverObject();
    engine::Transform* seat = PlayerPlacePivot.get();
    if (!d || !seat) return;
    // The rider is placed anew each frame, after the vehicle has moved, so he does not trail
    // behind the seat.
    d->transform()->SetPositionAndRotation(seat->position(), seat->rotation());
}

void Vehicle::OnDestroy() {
    CancelSleepTimer();
    Destroying->Raise(this);
}

// ---- damage ----

void Vehicle::ApplyDamage(float val, int fromWhom) {
    NetworkView* v = networkView();
    if (!v || hp_ <= 0) return;
    // The fraction is dropped: 12.9 goes out as 12, and 0.7 as 0, which the owner ignores. The
    // clamp comes before the cast because converting a float outside the 16-bit range is
    // undefined; 50000 becomes 32767.
    const float truncated = std::clamp(std::trunc(val), -32768.0f, 32767.0f);
    v->RPC("ApplyDamageRPC", RpcTarget::All, static_cast<std::int16_t>(truncated), fromWhom);
}

void Vehicle::ApplyDamageRPC(std::int16_t dmg, int fromWhom, const NetworkMessageInfo&) {
    if (!isMine() || hp_ == 0) return;
    if (dmg <= 0) return;  // no healing by a negative hit
    // A hit of 50 on 30 hit points leaves 0, not -20.
    hp_ = std::max(hp_ - dmg, 0.0f);
    if (crashed) return;
    // The new total is sent, not the loss, so each update by itself puts a peer right.
    if (NetworkView* v = networkView()) v->RPC("UpdateHp", RpcTarget::All, hp_, fromWhom);
}

void Vehicle::ApplyHeal(float val) { hp_ += val; }

void Vehicle::UpdateHp(float newVal, int fromWho) {
    hp_ = newVal;
    // Tells StartUp that the hit points are known and must not be filled up again.
    hpSet_ = true;
    HitPointsChanged->Raise(this);
    if (newVal <= 0) {
        // Exactly 0, since ApplyDamageRPC compares with 0 to tell a wreck.
        hp_ = 0;
        if (crashStarted_) return;  // a crash runs once, however many updates say 0
        crashStarted_ = true;
        Wrecked->Raise(this, fromWho);
        StartRoutine(Crash());
        return;
    }
    // One fire at a time: later hits find `fire` set and leave it burning. It hangs under
    // FumePivot and so travels with the vehicle.
    if (newVal <= FireFraction * maxHP && !fire && FumePivot) {
        WeaponsPoolManager* pool = WeaponsPoolManager::instance;
        if (pool && !pool->carFire.empty())
            if (engine::GameObject* f = engine::ObjectPool::Spawn(pool->carFire.name, FumePivot->position(),
                                                                  FumePivot->rotation(), FumePivot.get())) {
                f->transform()->SetLocalPosition({});
                f->transform()->SetLocalRotation(engine::Quaternion::identity());
                fire = f;
            }
    }
}

engine::Routine Vehicle::Crash() {
    crashed = true;
    NetworkView* dv = ViewOf(driverObject());
    // The event is raised on the driver's own peer alone; SeatChanged below goes out on every
    // peer.
    if (isBusyByPlayer && dv && dv->isMine()) RiderMustLeave->Raise(this);
    SeatChanged->Raise(this, false);
    // The fire is a child of the vehicle and must go back to its pool first, or it would be
    // destroyed along with the wreck.
    if (engine::GameObject* f = fire.get()) engine::ObjectPool::Recycle(f);
    fire = nullptr;
    co_await engine::NextFrame();
    if (WeaponsPoolManager* pool = WeaponsPoolManager::instance; pool && !pool->carExplosion.empty()) {
        // The explosion is spawned without a parent, so removing the wreck does not cut it short.
        const Vector3 at = FumePivot ? FumePivot->position() : transform()->position();
        if (engine::GameObject* boom = engine::ObjectPool::Spawn(pool->carExplosion.name, at, engine::Quaternion::identity()))
            pool->RecycleAfterTime(boom, ExplosionShowTime);
    }
    // Only the owner kicks the wreck into a spin, as his body is the one that decides the pose.
    if (isMine())
        if (auto* rb = GetComponent<engine::Rigidbody>()) rb->AddTorque({0, CrashTorque, 0}, engine::ForceMode::Impulse);
    co_await engine::Seconds(CrashDestroyDelay);
    netservice::Network* net = netservice::Network::Current();
    NetworkView* v = networkView();
    // A map's own vehicle is no networked object: every peer wrecked its copy and removes it.
    if (v && net && net->inRoom() && !v->isSceneView()) {
        if (isMine()) net->Destroy(gameObject());
    } else {
        engine::Destroy(gameObject());
    }
}

// ---- the seat ----

void Vehicle::OnPlayerSitMe(CharacterMotor*, int playerViewId) {
    if (NetworkView* v = networkView()) v->RPC("OnPlayerSitMeRPC", RpcTarget::All, playerViewId);
}

void Vehicle::OnPlayerSitMeCall(int playerViewId, const NetworkMessageInfo& info) {
    NetworkView* v = networkView();
    NetworkView* rider = FindView(playerViewId);
    const bool owner = v && info.sender == v->ownerActor();
    // Say actor 3 owns the car and actor 5 boards with his own character. The sender is not the
    // owner, but the character belongs to actor 5 and the seat is free, so the call passes. Naming
    // somebody else's character would not.
    const bool takingOver = rider && rider->ownerActor() == info.sender && SeatFreeFor(playerViewId);
    if (!owner && !takingOver) {
        engine::Log::Warning("vehicle view ", ViewId(), ": seat call from actor ", info.sender, " refused");
        return;
    }
    OnPlayerSitMeRPC(playerViewId);
}

// On every peer: the ownership may still be on its way, so the HUD tells our own ride apart.
void Vehicle::OnPlayerSitMeRPC(int) { SeatChanged->Raise(this, true); }

void Vehicle::OnPlayerLeaveMe(CharacterMotor*) {
    if (NetworkView* v = networkView()) v->RPC("OnPlayerLeaveMeRPC", RpcTarget::All);
}

void Vehicle::OnPlayerLeaveMeCall(const NetworkMessageInfo& info) {
    if (!FromOwnerOrRider(info)) {
        engine::Log::Warning("vehicle view ", ViewId(), ": leave call from actor ", info.sender, " refused");
        return;
    }
    OnPlayerLeaveMeRPC();
}

void Vehicle::OnPlayerLeaveMeRPC() {
    // Cleared before the event, so listeners already find the seat empty. The delayed routines of
    // the subclasses read the same flag to see whether somebody has boarded since.
    isBusyByPlayer = false;
    SeatChanged->Raise(this, false);
}

// ---- physics sleep ----

void Vehicle::OnOwnerTransfer(bool hasBecomeClone) {
    // Only losing the vehicle matters here; gaining it does not switch the simulation on.
    if (hasBecomeClone) EnablePhysics(false);
}

void Vehicle::DisablePhysics() {
    // The sleep timer ends here, perhaps long after it was started, so the seat is checked now and
    // not when the timer was set.
    if (!isBusyByPlayer) EnablePhysics(false);
}

void Vehicle::StartSleepTimer(float delay) {
    // At most one timer runs: a new delay replaces what was left of the old one. On a copy this
    // only cancels.
    CancelSleepTimer();
    if (isMine()) sleepTimer_ = StartRoutine(SleepAfter(delay));
}

void Vehicle::CancelSleepTimer() {
    if (sleepTimer_) StopRoutine(sleepTimer_);
    sleepTimer_ = {};
}

engine::Routine Vehicle::SleepAfter(float delay) {
    co_await engine::Seconds(delay);
    // The handle is dropped before DisablePhysics, so that nothing called from there tries to stop
    // the routine it is running in.
    sleepTimer_ = {};
    DisablePhysics();
}

// ---- the mounted gun ----

void Vehicle::StartShoot(float) {
    if (NetworkView* v = networkView()) v->RPC("StartShootRPC", RpcTarget::All);
}

void Vehicle::StopShooting() {
    netservice::Network* net = netservice::Network::Current();
    NetworkView* v = networkView();
    // The sender gets the call as well, and his own gun stops through StopShootRPC.
    if (v && net && net->inRoom()) v->RPC("StopShootRPC", RpcTarget::All);
    else if (gunController) gunController->StopShooting();  // the room is gone (a panel closing at the end): nobody else to tell
}

void Vehicle::PushBulletForRPC(Vector3 pos, Vector3 rot, float timeSinceGameStart) {
    if (NetworkView* v = networkView()) v->RPC("PushBulletRPC", RpcTarget::All, pos, rot, timeSinceGameStart);
}

void Vehicle::StartShootRPC(const NetworkMessageInfo& info) {
    // A call from anybody but the owner or the driver's peer is dropped without a log line, as is
    // one for a vehicle without a gun.
    if (FromOwnerOrRider(info) && gunController) gunController->StartShooting();
}

void Vehicle::StopShootRPC(const NetworkMessageInfo& info) {
    if (FromOwnerOrRider(info) && gunController) gunController->StopShooting();
}

void Vehicle::PushBulletRPC(Vector3 pos, Vector3 rot, float time, const NetworkMessageInfo& info) {
    // A copy draws no more shots than the gun fires, however fast they come.
    if (FromOwnerOrRider(info) && gunController && gunController->CopyShotAllowed()) gunController->ShootFromRPC(pos, rot, time);
}

void Vehicle::ReloadR() {
    BaseWeaponScript* g = gunController.get();
    if (!g) return;
    // The flag goes up before OnReload, so that code already finds the gun reloading.
    g->isReloading = true;
    g->OnReload();
    // The owner's Reload has played it already.
    if (!g->IsOurs()) g->PlayReloadSound();
}

}  // namespace game
