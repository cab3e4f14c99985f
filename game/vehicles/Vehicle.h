// The networked base of everything a character rides: hit points and the damage path, the
// seat and its remote calls, the rule that the vehicle simulates only on the peer that drives
// or owns it (asleep when nobody drives), the crash, and the relay of a mounted gun's shots.
// It sits below the character: what it must tell riders, cameras and the HUD it raises as
// events, and it knows its driver only by reference.
#pragma once
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/WorldLocal.h"
#include "game/data/GameEnums.h"
#include "game/weapons/IDamageReciver.h"
#include "game/weapons/IShootable.h"
#include "netservice/client/NetworkBehaviour.h"

namespace game {

class BaseWeaponScript;
class CharacterMotor;
class SmoothMove;

class Vehicle : public netservice::NetworkBehaviour, public IDestroyable, public IShootable {
    ENGINE_COMPONENT(Vehicle, netservice::NetworkBehaviour)

    // Upward, on every peer. A rider that is ours must get out now (the crash).
    static inline engine::WorldLocal<engine::Event<Vehicle*>> RiderMustLeave;
    // The vehicle is going: whoever holds it (the rider's seat, a camera) lets go first.
    static inline engine::WorldLocal<engine::Event<Vehicle*>> Destroying;
    // Hit points reached 0, with the attacker's view id (its own peer credits it).
    static inline engine::WorldLocal<engine::Event<Vehicle*, int>> Wrecked;
    // The seat was taken (true) or freed (false): the team markers follow.
    static inline engine::WorldLocal<engine::Event<Vehicle*, bool>> SeatChanged;
    // New hit points arrived: the floating health display follows.
    static inline engine::WorldLocal<engine::Event<Vehicle*>> HitPointsChanged;

    static constexpr float FireFraction = 0.3f;
    static constexpr float CrashTorque = 160;
    static constexpr float ExplosionShowTime = 2.4f;
    static constexpr float CrashDestroyDelay = 2.7f;

    VehicleType vehicleType = VehicleType::Car;
    float maxHP = 100;
    engine::Ref<engine::Transform> PlayerPlacePivot;
    int expPoints = 10;
    engine::Ref<BaseWeaponScript> gunController;
    engine::Ref<engine::Transform> hudPivot;
    engine::Ref<engine::Transform> FumePivot;
    engine::Ref<CharacterMotor> myDriver;
    bool isBusyByPlayer = false;
    bool isClone = false;
    bool crashed = false;
    // The catalogue record's name and top speed (metres per second).
    std::string carName;
    float maxSpeed = 20;
    // Held on a sandbox player's beam: its owner hands it to nobody meanwhile.
    bool heldOnBeam = false;

    // The highest its origin has been on this peer (metres), for reports of flights.
    float highest() const { return highest_; }
    float hp() const { return hp_; }
    bool Alive() const { return hp_ > 0; }
    bool IsMine() const { return isMine(); }
    // Alive, nobody in the seat.
    virtual bool AreFreeForSitting();
    bool Shootable() const;
    int ViewId() const;
    // The driver's object, whatever class the driver is.
    engine::GameObject* driverObject() const;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // IDestroyable: any peer sends the truncated damage; the owner applies it.
    void ApplyDamage(float val, int fromWhom) override;
    void ApplyHeal(float val) override;
    void ApplyDamageRPC(std::int16_t dmg, int fromWhom, const netservice::NetworkMessageInfo& info);
    virtual void UpdateHp(float newVal, int fromWho);

    // The seat. On the rider's own peer (broadcasts), and the handlers on every peer.
    virtual void OnPlayerSitMe(CharacterMotor* player, int playerViewId);
    virtual void OnPlayerSitMeRPC(int playerViewId);
    void OnPlayerSitMeCall(int playerViewId, const netservice::NetworkMessageInfo& info);
    virtual void OnPlayerLeaveMe(CharacterMotor* player);
    virtual void OnPlayerLeaveMeRPC();
    void OnPlayerLeaveMeCall(const netservice::NetworkMessageInfo& info);
    // True when `characterViewId` may take the seat now (it is free, or already that character's).
    bool SeatFreeFor(int characterViewId) const;

    virtual void OnOwnerTransfer(bool hasBecomeClone);
    virtual void EnablePhysics(bool enable) {}
    virtual void DisablePhysics();
    bool physicsOn() const { return physicsOn_; }
    // On the owner: switch the simulation off `delay` seconds from now (replacing a pending timer).
    void StartSleepTimer(float delay);
    void CancelSleepTimer();
    bool sleepPending() const { return static_cast<bool>(sleepTimer_); }

    // IShootable: the driver's peer starts and stops the gun everywhere; the gun's shots go out here.
    void StartShoot(float holdStrength) override;
    void StopShooting() override;
    void PushBulletForRPC(engine::Vector3 pos, engine::Vector3 rot, float timeSinceGameStart) override;
    void StartShootRPC(const netservice::NetworkMessageInfo& info);
    void StopShootRPC(const netservice::NetworkMessageInfo& info);
    void PushBulletRPC(engine::Vector3 pos, engine::Vector3 rot, float time, const netservice::NetworkMessageInfo& info);
    // The gun's owner began a reload: every peer's gun stops and reloads with it.
    void ReloadR();

    // The vehicle on a peer by its view id; none when the view is missing or is not a vehicle.
    static Vehicle* Find(int viewId);

protected:
    // Owner-only calls: from the owner, or from the peer of the rider who sits in it.
    bool FromOwnerOrRider(const netservice::NetworkMessageInfo& info) const;
    virtual engine::Routine Crash();
    engine::Routine StartUp();
    engine::Routine SleepAfter(float delay);
    void SetPhysicsFlag(bool on) { physicsOn_ = on; }
    engine::Ref<SmoothMove> smoothMove;
    engine::Ref<engine::GameObject> fire;

private:
    void OnOwnershipAsked(netservice::NetworkView* view, int32_t actor);
    float hp_ = 0;
    float highest_ = -1e9f;
    bool hpSet_ = false;
    bool crashStarted_ = false;
    bool physicsOn_ = false;
    engine::RoutineHandle sleepTimer_;
};

}  // namespace game
