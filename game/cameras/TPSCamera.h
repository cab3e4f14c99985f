// The over-the-shoulder camera of the local character: hangs from a pivot that follows the
// character at shoulder height, turns with the look drags, pulls in fast when walls come
// between the pivot and the camera and eases back out, and every frame tells the character
// where the view looks and where shots go.
#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/WorldLocal.h"
#include "game/cameras/BaseCamera.h"
#include "game/cameras/TPSCamSettings.h"

namespace engine {
class Camera;
}

namespace game {

class CharacterMotor;

class TPSCamera : public BaseCamera {
    ENGINE_COMPONENT(TPSCamera, BaseCamera)

    static inline engine::WorldLocal<engine::Event<>> Enabled;

    static constexpr float NormalFieldOfView = 60;
    static constexpr float SniperFieldOfView = 18;
    static constexpr float AimDistance = 300;
    static constexpr float GunMissDistance = 1000;

    std::vector<TPSCamSettings> SettingsList;
    TPSCamSettings currentSettings;
    bool hasCurrentSettings = false;
    engine::Ref<engine::Transform> pivotParent;  // follows the character, carries the yaw
    engine::Ref<engine::Transform> pivot;        // carries the pitch and the shoulder offset
    int LayerCast = 0;                           // layers that block the camera and the aim ray
    engine::Vector3 desiredPosition;
    float prevClosestDistance = 0, currentClosestDistance = 0;
    engine::Ref<engine::Camera> cam;
    bool isInSniperMode = false;
    engine::Vector2 smallMouseDelta;
    engine::Vector2 bigMouseDelta;
    float startParentAng = 0;
    float startPivotAng = 0;
    float angX = 0, angY = 0;
    engine::Vector2 prevBigMouseDelta;
    engine::Vector2 bufSpeed;
    float smoothTime2 = 0.025f;
    float sensitivityX = 1.38f;
    float sensitivityMultiplayer = 1;
    float distanceVel = 0;
    float closestDistance = 0;
    engine::Vector3 relVel;
    engine::Vector3 pivotRelCenter;
    // Where the aim ray met something (or its far points): for the character's gun and bullets.
    engine::Vector3 gunTargetPoint;
    engine::Vector3 bulletTargetPoint;

    // When created: the camera of its own object.
    void Awake() override;
    // Before the first frame: third-person mode, the pivots, the camera on them.
    void Start() override;
    // Each time enabled: near clip, mode, the camera back on the pivot.
    void OnEnable() override;
    // After all frame updates: follow, turn, avoid walls, aim.
    void LateUpdate() override;
    // When destroyed: its pivots go too.
    void OnDestroy() override;

    void Enable() override;
    void Disable() override;
    void EnterSniperMode() override;
    void ExitSniperMode();
    void ToggleSniperMode();

    // The list in force; its near record becomes current.
    void SetSettingsList(const std::vector<TPSCamSettings>& list);
    void ToggleModes();
    void SwitchMode(CamMode mode);

private:
    CharacterMotor* OurPlayer() const;
    bool EnsureSettings(CharacterMotor* player);
    void SeatPivot();
    void Reseat();
    void Look(CharacterMotor* player, float dt);
    void AvoidShoulderWall();
    void AvoidWalls(float dt);
    void Aim(CharacterMotor* player);
    bool seated_ = false;
};

}  // namespace game
