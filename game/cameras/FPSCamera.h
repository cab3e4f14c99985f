// The on-foot first-person camera: the main camera sits on the character's camera pivot,
// the body turns with the look yaw and the spine bends with the pitch; each frame it finds
// the point under the crosshair for the bullets, highlights the crosshair over enemies and
// starts and stops automatic shooting. It owns the sniper zoom.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ray.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/WorldLocal.h"
#include "game/cameras/BaseCamera.h"

namespace engine {
class Camera;
}

namespace game {

class BaseWeaponScript;
class CharacterMotor;

class FPSCamera : public BaseCamera {
    ENGINE_COMPONENT(FPSCamera, BaseCamera)

    static inline engine::WorldLocal<FPSCamera*> instance{nullptr};

    static constexpr float AimDistance = 300;
    static constexpr float MissDistance = 60;   // where bullets go with nothing under the crosshair
    static constexpr float AutoshootDelay = 0.08f;

    bool allowUpdate = false;
    int layerMask = 0;
    engine::Ref<engine::Camera> cam;
    bool isInSniperMode = false;
    engine::Ref<CharacterMotor> ourPlayer;
    float normalFieldOfView = 65;
    float sniperFieldOfView = 18;
    engine::Vector2 initAngles;  // x: the spine parent's roll, y: the character's yaw, at the first drag
    float camInitAng = -1;       // -1 until the first look drag
    float offsY = 0, yAng = 0;
    engine::Vector3 moveOffset;
    engine::Ray ray;             // the last aim ray
    engine::Vector3 hitPoint;    // where it met something, when it did
    bool rayHit = false;
    bool hasTarget = false;
    engine::Ref<CharacterMotor> targetCharacter;  // the enemy under the crosshair
    float aimDelay = 0;
    engine::Vector3 bulletTargetPoint;

    // When created: the camera of its own object, the default mask.
    void Awake() override;
    // The camera-type button: the first-person and the over-the-shoulder views on this object swap.
    void SwitchViewType();
    // Before the first frame: the start-up routine (waits for the local character).
    void Start() override;
    // Each time enabled: the nearer clip plane of the first-person view.
    void OnEnable() override;
    // After all frame updates: body yaw, spine pitch, aim.
    void LateUpdate() override;
    void OnDestroy() override;

    void Enable() override;
    void Disable() override;
    // Our character respawned on a spawn point: the body's new heading is where the look starts.
    void OnRespawned(CharacterMotor* who);
    // Toggles the zoom.
    void EnterSniperMode() override;
    void EnterSniperMode(bool val);
    // The point under the crosshair (triggers included), or 300 units along the aim ray.
    engine::Vector3 GetCamLookBulletPoint() const;
    // The same, past everything under `ignoreUnder` (the vehicle we drive, and us in it).
    engine::Vector3 GetCamLookBulletPoint(const engine::Transform* ignoreUnder) const;
    void OnGoToMainMenu();

    void OnMatchFinidhed();
    void OnContinueMatch();
    void OnRotationStarted();
    void OnRotationFinished() {}
    // The local character's gun changed: the seat of the new gun, and no zoom without a scope.
    void OnWeaponSwitched();
    bool CurrentGunZooms() const;

private:
    engine::Routine StartUp();
    void SeatOnPivot();
    void FollowGunSeat();
    engine::Ref<engine::Transform> gunSeat_;
    // The gun in hand at its first-person pose before the frame is drawn; the one held before
    // goes back to the hand's rest pose (other views, another gun, the match's end).
    void HoldGunInView();
    void ReleaseHeldGun();
    engine::Ref<BaseWeaponScript> heldGun_;
    engine::Vector3 heldRestPosition_;
    engine::Quaternion heldRestRotation_;
    void BendSpine();
    void UpdateBulletPoint();
    void LoseTarget(bool autoshoot);
    engine::Ref<engine::Transform> spine_;
    engine::Quaternion spineRest_;
    bool wasActiveAtFinish_ = false;
};

}  // namespace game
