/*
 * Hangs the camera behind a shoulder pivot built from two helper transforms: pivotParent stands at
 * the character and carries the yaw, and its child pivot carries the shoulder offset, height and
 * pitch. Each frame, once a settings record is found, LateUpdate turns the pivots by the drag,
 * draws the pivot in from a side wall, draws the camera in from walls behind, and aims. Each step
 * uses the positions left by the one before, so their order matters. Records come from a weapon's
 * list or, failing that, from the character.
 */
#include "game/cameras/TPSCamera.h"

#include "game/weapons/PlayerWeaponManager.h"

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/platform/device/Screen.h"
#include "engine/render/Camera.h"
#include "game/cameras/AimCast.h"
#include "game/cameras/AimCrosshair.h"
#include "game/cameras/SmoothDamp.h"
#include "game/cameras/TPSCamSettingsList.h"
#include "game/character/CharacterMotor.h"
#include "game/controls/GameInputController.h"
#include "game/match/GameController.h"

namespace game {

using engine::Mathf;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

ENGINE_REGISTER(TPSCamera) {
    t.Field("SettingsList", &TPSCamera::SettingsList);
    t.Field("LayerCast", &TPSCamera::LayerCast);
    t.Field("smoothTime2", &TPSCamera::smoothTime2).Range(0, 10);
    t.Field("sensitivityX", &TPSCamera::sensitivityX).Range(0, 100);
    t.Field("sensitivityMultiplayer", &TPSCamera::sensitivityMultiplayer).Range(0, 100);
    t.Method("Enable", &TPSCamera::Enable);
    t.Method("Disable", &TPSCamera::Disable);
    t.Method("ToggleModes", &TPSCamera::ToggleModes);
    t.Method("ToggleSniperMode", &TPSCamera::ToggleSniperMode);
}

namespace {
constexpr float PullInTime = 0.1f;
constexpr float EaseOutTime = 0.3f;
constexpr float LookDragShare = 0.55f;
}  // namespace

void TPSCamera::Awake() {
    cam = GetComponent<engine::Camera>();
    // A camera without a mask in its data is blocked by the world's solid layers.
    if (LayerCast == 0) LayerCast = static_cast<int>(engine::LayerMask::GetMask({"Default", "Vehicle", "Ground"}).value);
    GameInputController::CameraDistanceToggleRequested->Subscribe(this, [this](engine::GameObject* on) {
        if (on == gameObject() && enabled()) ToggleModes();
    });
    GameInputController::CameraOfferAsked->Subscribe(
        this, [this](engine::GameObject* on, GameInputController::CameraOffer& offer) {
            if (on == gameObject()) offer.distanceToggle = offer.distanceToggle || enabled();
        });
}

// Asked for anew at each use, so a replaced local player is picked up; null until there is a
// controller with one.
CharacterMotor* TPSCamera::OurPlayer() const {
    GameController* gc = GameController::instance;
    return gc ? gc->OurPlayer.get() : nullptr;
}

void TPSCamera::Start() {
    if (GameController* gc = GameController::instance) gc->cameraMode = CameraMode::TPS;
    // The helpers are objects of their own, not children of the character, so its turning does not
    // turn the view.
    pivotParent = engine::GameObject::Create("TPSCameraPivots")->transform();
    pivot = engine::GameObject::Create("pivot")->transform();
    if (CharacterMotor* player = OurPlayer()) {
        pivotParent->SetPosition(player->transform()->position());
        EnsureSettings(player);
    }
    SeatPivot();
}

void TPSCamera::OnEnable() {
    if (cam) cam->nearClipPlane = 0.3f;
    if (GameController* gc = GameController::instance) gc->cameraMode = CameraMode::TPS;
    // The view comes up behind the character, wherever the drags left the yaw.
    if (CharacterMotor* player = OurPlayer()) startParentAng = player->transform()->eulerAngles().y - angX;
    // The pivot does not exist until Start has run; SeatPivot then does the parenting.
    if (pivot) transform()->SetParent(pivot.get());
}

void TPSCamera::OnDestroy() {
    // The camera leaves the helpers before they are destroyed, so that it does not go with them.
    if (pivotParent && transform()->IsChildOf(pivotParent.get())) transform()->SetParent(nullptr);
    if (pivotParent) engine::Destroy(pivotParent->gameObject());
    if (pivot) engine::Destroy(pivot->gameObject());
}

void TPSCamera::Enable() {
    BaseCamera::Enable();
    SetEnabled(true);
    if (cam) {
        cam->fieldOfView = NormalFieldOfView;
        cam->nearClipPlane = 0.3f;
    }
    // Raised last, so that listeners find the view on and its lens set.
    Enabled->Raise();
}

void TPSCamera::Disable() {
    BaseCamera::Disable();
    SetEnabled(false);
}

// Here the zoom is only a flag and a lens angle: no gun is checked and the controls are not told.
void TPSCamera::EnterSniperMode() {
    isInSniperMode = true;
    if (cam) cam->fieldOfView = SniperFieldOfView;
}

void TPSCamera::ExitSniperMode() {
    isInSniperMode = false;
    if (cam) cam->fieldOfView = NormalFieldOfView;
}

void TPSCamera::ToggleSniperMode() {
    if (isInSniperMode) ExitSniperMode();
    else EnterSniperMode();
}

// Starts from the first near record. A list that has none leaves no current settings, and
// LateUpdate then does nothing until another list arrives; after an empty list EnsureSettings
// falls back on the character's records.
void TPSCamera::SetSettingsList(const std::vector<TPSCamSettings>& list) {
    SettingsList = list;
    hasCurrentSettings = false;
    for (const TPSCamSettings& s : SettingsList)
        if (s.mode == CamMode::TPSnear) {
            currentSettings = s;
            hasCurrentSettings = true;
            break;
        }
    Reseat();
}

void TPSCamera::ToggleModes() {
    if (!hasCurrentSettings) return;
    // From the near mode it goes to normal, and from anything else to near.
    SwitchMode(currentSettings.mode == CamMode::TPSnear ? CamMode::TPSnormal : CamMode::TPSnear);
}

void TPSCamera::SwitchMode(CamMode mode) {
    if (!hasCurrentSettings || currentSettings.normalDistanceFromPivotToCamera == 0) return;
    // If the list has no record for the mode, the current one stays.
    for (const TPSCamSettings& s : SettingsList)
        if (s.mode == mode) {
            currentSettings = s;
            Reseat();
            return;
        }
}

// The character's own records until a weapon hands over its list.
bool TPSCamera::EnsureSettings(CharacterMotor* player) {
    if (hasCurrentSettings) return true;
    if (SettingsList.empty() && player)
        if (auto* list = player->GetComponent<TPSCamSettingsList>())
            if (!list->camSettingsList.empty()) SetSettingsList(list->camSettingsList);
    return hasCurrentSettings;
}

// First placement. The pivot is freed from its parent so that its position and tilt can be set in
// world terms, then hung back on it. The distances start at the record's full length, so nothing
// is eased from an old value.
void TPSCamera::SeatPivot() {
    if (!pivot || !pivotParent || !hasCurrentSettings) return;
    const TPSCamSettings& s = currentSettings;
    Transform* pp = pivotParent.get();
    Transform* pv = pivot.get();
    pv->SetParent(nullptr);
    pv->SetPosition(pp->position() + pp->right() * s.pivotShoulderLength + pp->up() * s.pivotHeight);
    pv->SetLocalEulerAngles({s.pivotXAngle, 0, 0});
    startPivotAng = pv->localEulerAngles().x;
    pv->SetParent(pp);
    prevClosestDistance = currentClosestDistance = closestDistance = s.normalDistanceFromPivotToCamera;
    if (enabled()) transform()->SetParent(pv);
    pp->SetParent(nullptr);
    pp->SetLocalScale(Vector3::one());
    transform()->SetPosition(pv->position() - pv->forward() * s.normalDistanceFromPivotToCamera);
    seated_ = true;
}

// A new record: the pivot moves to its shoulder offset and height.
void TPSCamera::Reseat() {
    if (!pivot || !pivotParent || !hasCurrentSettings) return;
    // Before the first placement there is no pose to adjust, so the full seating is done instead.
    if (!seated_) return SeatPivot();
    Transform* pp = pivotParent.get();
    Transform* pv = pivot.get();
    const Vector3 p = pp->position();
    // Measured from the parent's axis along the pivot's present right, so the new shoulder length
    // replaces the old one and the yaw is kept. The height follows separately, and AvoidWalls
    // takes up the new distance.
    pv->SetPosition(Vector3{p.x, p.y + pv->localPosition().y, p.z} + pv->right() * currentSettings.pivotShoulderLength);
    Vector3 local = pv->localPosition();
    pv->SetLocalPosition({local.x, currentSettings.pivotHeight, local.z});
}

void TPSCamera::LateUpdate() {
    CharacterMotor* player = OurPlayer();
    if (!player || !EnsureSettings(player) || !pivot || !pivotParent) return;
    if (!seated_) SeatPivot();
    const float dt = engine::Time::deltaTime();
    Look(player, dt);
    AvoidShoulderWall();
    AvoidWalls(dt);
    Aim(player);
}

void TPSCamera::Look(CharacterMotor* player, float dt) {
    const TPSCamSettings& s = currentSettings;
    GameInputController* input = GameInputController::instance;
    smallMouseDelta = (input ? input->mouseDelta : Vector2::zero()) * LookDragShare;
    pivotParent->SetPosition(player->transform()->position());
    bigMouseDelta.x += smallMouseDelta.x;

    // At the pitch stops a drag further on is not stored up; a drag back is taken at once.
    const float f = pivot->forward().y;
    const float p = pivot->localEulerAngles().x;
    if (f <= 0) {
        // Looking down, the pitch reads from 0 up to 90. A negative vertical drag tilts further
        // down, so at maxTopAng it is dropped.
        if (!(p >= s.maxTopAng && smallMouseDelta.y < 0)) bigMouseDelta.y += smallMouseDelta.y;
    } else {
        // Looking up, the pitch reads just below 360 and falls as the view rises, so a limit of
        // -85 is compared as 275.
        if (!(p <= s.maxBottompAng + 360 && smallMouseDelta.y > 0)) bigMouseDelta.y += smallMouseDelta.y;
    }

    prevBigMouseDelta = SmoothDamp::Step(prevBigMouseDelta, bigMouseDelta, bufSpeed, smoothTime2, dt) * sensitivityMultiplayer;
    // Drags are measured against the screen width, so the turn does not depend on the resolution;
    // the floor of 1 avoids dividing by zero.
    const float w = static_cast<float>(std::max(engine::Screen::width(), 1));
    // With sensitivityX at 1, a smoothed drag of half the screen width turns the view by 180
    // degrees.
    angX = sensitivityX * (prevBigMouseDelta.x / w * 360);
    Vector3 e = pivotParent->eulerAngles();
    pivotParent->SetEulerAngles({e.x, angX + startParentAng, e.z});

    // The limits are shifted by the starting tilt because that is added back below. With limits of
    // -85 and 75 and a start of 3.28, angY may run from -88.28 to 71.72. Pitch also divides by the
    // width, so equal drags across and up give equal angles.
    angY = Mathf::Clamp(sensitivityX * (prevBigMouseDelta.y / w * -360), s.maxBottompAng - startPivotAng,
                        s.maxTopAng - startPivotAng);
    e = pivot->localEulerAngles();
    pivot->SetLocalEulerAngles({angY + startPivotAng + s.pivotXAngle, e.y, e.z});
    // AvoidWalls takes the camera's right and up for its corners, so the camera must face the
    // pivot first.
    transform()->LookAt(pivot->position());
}

// Starts from the full shoulder length each frame, so the pivot returns as soon as the wall is
// gone. A wall 0.6 from the centre line puts the pivot at 0.48, a fifth of the way short of it.
void TPSCamera::AvoidShoulderWall() {
    const TPSCamSettings& s = currentSettings;
    const Vector3 pp = pivotParent->position();
    pivotRelCenter = {pp.x, pp.y + pivot->localPosition().y, pp.z};
    const Vector3 right = pivot->right();
    float offset = s.pivotShoulderLength;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(pivotRelCenter + right * 0.41f, right, hit, s.pivotShoulderLength, LayerCast))
        offset = Vector3::Distance(hit.point, pivotRelCenter) * 0.8f;
    pivot->SetPosition(pivotRelCenter + right * offset);
}

void TPSCamera::AvoidWalls(float dt) {
    const TPSCamSettings& s = currentSettings;
    const float normal = s.normalDistanceFromPivotToCamera;
    const Vector3 pv = pivot->position();
    Transform* camT = transform();
    desiredPosition = pv - pivot->forward() * normal;
    currentClosestDistance = normal;
    // Half the width and height of a small frame around the wanted position; testing its corners
    // finds walls that a single line to the centre would miss.
    const Vector3 r = camT->right() * 0.3f, u = camT->up() * 0.18f;
    const Vector3 corners[4] = {desiredPosition - r + u, desiredPosition + r + u, desiredPosition - r - u,
                                desiredPosition + r - u};
    Vector3 towardsCamera = camT->position() - pv;
    // A camera lying on the pivot gives no direction, so the pivot's own backward axis is used.
    if (towardsCamera.sqrMagnitude() < 1e-8f) towardsCamera = -pivot->forward();
    const Vector3 along = towardsCamera.normalized();
    for (const Vector3& corner : corners) {
        engine::RaycastHit hit;
        if (!engine::Physics::Linecast(pv, corner, hit, LayerCast)) continue;
        // The hit is measured along the camera's line, not along the slanted ray. With the camera
        // straight behind at distance 1, a corner ray stopped halfway counts as 0.5, not its own
        // length of about 0.53. The shortest of the four wins.
        const float d = std::fabs(Vector3::Dot(hit.point - pv, along));
        if (d < currentClosestDistance) currentClosestDistance = d;
    }
    closestDistance = SmoothDamp::Step(prevClosestDistance, currentClosestDistance, distanceVel, s.camDistanceSpeed, dt);
    prevClosestDistance = currentClosestDistance;

    // In fast when a wall comes between, out gently when it is gone.
    const Vector3 target = pv - pivot->forward() * closestDistance;
    const bool movingOut = Vector3::Distance(camT->position(), pv) < closestDistance;
    camT->SetPosition(SmoothDamp::Step(camT->position(), target, relVel, movingOut ? EaseOutTime : PullInTime, dt));
    // A record with no distance puts the camera on the pivot: the nearest plane then.
    if (cam)
        cam->nearClipPlane = normal > 0 ? Mathf::Clamp(closestDistance * 0.3f / normal, 0.05f, 0.3f) : 0.05f;
    // The smoothed move has shifted the camera, so it is turned to the pivot again before Aim
    // casts its ray.
    camT->LookAt(pv);
}

void TPSCamera::Aim(CharacterMotor* player) {
    Transform* camT = transform();
    // The character gets its look point even when there is no camera component to cast from.
    player->SetTargetAndLookPoint(camT->position() + camT->forward() * 10.0f, currentSettings.mode);
    if (!cam) return;
    const engine::Ray ray = cam->ScreenPointToRay(Vector3{AimCrosshair::ScreenPoint().x, AimCrosshair::ScreenPoint().y, 0});
    engine::RaycastHit hit;
    if (AimCast::Cast(ray, AimDistance, LayerCast, engine::QueryTriggerInteraction::Ignore, player->transform(), hit)) {
        gunTargetPoint = bulletTargetPoint = hit.point;
    } else {
        // On a miss the gun and the bullets get different points on the same ray; on a hit they
        // share one.
        gunTargetPoint = ray.origin + ray.direction * GunMissDistance;
        bulletTargetPoint = ray.origin + ray.direction * AimDistance;
    }
    if (PlayerWeaponManager* weapons = player->playerWeaponManager()) weapons->bulletTargetPoint = bulletTargetPoint;
}

}  // namespace game
