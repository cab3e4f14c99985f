/*
 * Runs our character's first-person view and works out the point its bullets fly to. StartUp waits
 * for the character and its weapon manager, seats the camera on the eye pivot and takes the
 * starting angles. LateUpdate then turns the body by the look offset, pitches the pivot's parent,
 * bends the spine, poses the gun, and last casts the aim ray and passes its point to the weapon
 * manager. Enable and Disable trade places with the third-person view on the same object. The base
 * heading in initAngles is worked out anew when the view returns or the character respawns, so the
 * look does not jump.
 */
#include "game/cameras/FPSCamera.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "game/cameras/AimCast.h"
#include "game/cameras/AimCrosshair.h"
#include "game/cameras/CharacterRig.h"
#include "game/cameras/TPSCamera.h"
#include "game/character/CharacterEvents.h"
#include "game/character/CharacterMotor.h"
#include "game/controls/GameInputController.h"
#include "game/match/GameController.h"
#include "game/weapons/PlayerWeaponManager.h"

namespace game {

using engine::Transform;
using engine::Vector3;

ENGINE_REGISTER(FPSCamera) {
    t.Field("layerMask", &FPSCamera::layerMask);
    t.Field("normalFieldOfView", &FPSCamera::normalFieldOfView).Range(1, 179);
    t.Field("sniperFieldOfView", &FPSCamera::sniperFieldOfView).Range(1, 179);
    t.Method("Enable", &FPSCamera::Enable);
    t.Method("Disable", &FPSCamera::Disable);
    // The cast picks the overload without arguments; the name alone would be ambiguous with the
    // one that takes a bool.
    t.Method("EnterSniperMode", static_cast<void (FPSCamera::*)()>(&FPSCamera::EnterSniperMode));
    t.Method("OnGoToMainMenu", &FPSCamera::OnGoToMainMenu);
}

void FPSCamera::Awake() {
    cam = GetComponent<engine::Camera>();
    // Zero means that no mask was set, so a default is built from the layer names.
    if (layerMask == 0)
        layerMask = static_cast<int>(engine::LayerMask::GetMask({"Default", "Player", "Vehicle", "Ground"}).value);
    // The camera buttons reach the views through the controls' requests (the controls sit below).
    GameInputController::SniperModeRequested->Subscribe(this, [this](engine::GameObject* on) {
        // The request names an object, and other cameras may hear it too. The zoom also needs this
        // view to be on, whereas the view switch below must work from either side.
        if (on == gameObject() && enabled()) EnterSniperMode();
    });
    GameInputController::CameraTypeChangeRequested->Subscribe(this, [this](engine::GameObject* on) {
        if (on == gameObject()) SwitchViewType();
    });
    GameInputController::CameraOfferAsked->Subscribe(
        this, [this](engine::GameObject* on, GameInputController::CameraOffer& offer) {
            if (on != gameObject()) return;
            // Both answers are or-ed in, so an offer already made by another listener is kept.
            offer.viewToggle = offer.viewToggle || GetComponent<TPSCamera>() != nullptr;
            offer.sniperZoom = offer.sniperZoom || enabled();
        });
}

void FPSCamera::SwitchViewType() {
    // Without a third-person view on the same object there is nothing to switch to. If both views
    // are on, neither branch applies and nothing changes.
    TPSCamera* tps = GetComponent<TPSCamera>();
    if (!tps) return;
    // The one switched off goes first, so that the view switched on sets the lens last.
    if (enabled() && !tps->enabled()) {
        Disable();
        tps->Enable();
    } else if (!enabled()) {
        tps->Disable();
        Enable();
    }
}

void FPSCamera::Start() { StartRoutine(StartUp()); }

engine::Routine FPSCamera::StartUp() {
    // Falls back to the main camera when the object carries none; cam can still be null, so its
    // users test it.
    if (!cam) cam = engine::Camera::main();
    instance = this;
    if (GameController* gc = GameController::instance) gc->cameraMode = CameraMode::FPS;
    // Subscribed before the wait, which does no harm: OnRotationStarted returns while ourPlayer is
    // unset.
    GameInputController::RotationStarted->Subscribe(this, [this] { OnRotationStarted(); });
    GameInputController::RotationFinished->Subscribe(this, [this] { OnRotationFinished(); });

    co_await engine::Until([] {
        // All three are needed, since the code after the wait uses the character and its weapon
        // manager without further tests.
        GameController* gc = GameController::instance;
        return gc && gc->OurPlayer && gc->OurPlayer->playerWeaponManager();
    });
    GameController* gc = GameController::instance;
    GameController::MatchFinidhed->Subscribe(this, [this] { OnMatchFinidhed(); });
    GameController::ContinueMatch->Subscribe(this, [this] { OnContinueMatch(); });
    ourPlayer = gc->OurPlayer.get();
    // A respawn puts the body on a spawn point facing its way: the look goes on from there.
    CharacterEvents::PlayerRespawned->Subscribe(this, [this](CharacterMotor* who) { OnRespawned(who); });
    gc->cameraMode = CameraMode::FPS;
    ourPlayer->playerWeaponManager()->WeaponSwitched.Subscribe(this, [this] { OnWeaponSwitched(); });
    SeatOnPivot();
    if (cam) {
        cam->nearClipPlane = 0.17f;
        cam->fieldOfView = normalFieldOfView;
    }
    // The angles to start from are taken before the first frame turns the body.
    OnRotationStarted();
    allowUpdate = true;
    co_await engine::NextFrame();
    Enable();
    // Does nothing if the call before the wait already took the angles.
    OnRotationStarted();
}

void FPSCamera::OnEnable() {
    if (cam) cam->nearClipPlane = 0.23f;
}

void FPSCamera::OnDestroy() {
    ReleaseHeldGun();
    if (instance.get() == this) instance = nullptr;
}

// Called each frame while this view is on. It puts the current gun at its pose relative to the
// camera and remembers the pose it had in the hand, so that ReleaseHeldGun can restore it.
void FPSCamera::HoldGunInView() {
    CharacterMotor* player = ourPlayer.get();
    PlayerWeaponManager* weapons = player ? player->playerWeaponManager() : nullptr;
    BaseWeaponScript* gun = weapons ? weapons->currentWeapon() : nullptr;
    // A dead body's gun lies where its hand fell, not in a view it no longer aims.
    if (gun && (!gun->hasFpsViewPose || !player->IsAlive())) gun = nullptr;
    // On a change of gun, or when none may be held any more, the old one is put back before the
    // new one's rest pose overwrites the saved values.
    if (gun != heldGun_.get()) {
        ReleaseHeldGun();
        if (!gun) return;
        heldGun_ = gun;
        // Saved before the lines below move the gun for the first time; later it would be the view
        // pose that got restored.
        heldRestPosition_ = gun->transform()->localPosition();
        heldRestRotation_ = gun->transform()->localRotation();
    }
    if (!gun) return;
    Transform* view = transform();
    // The offset is in the camera's axes, so it is turned by the view before being added.
    gun->transform()->SetPosition(view->position() + view->rotation() * gun->fpsViewPosition);
    gun->transform()->SetRotation(view->rotation() * engine::Quaternion::Euler(gun->fpsViewRotation));
}

void FPSCamera::ReleaseHeldGun() {
    BaseWeaponScript* gun = heldGun_.get();
    // Cleared before the test, so a second call finds nothing to restore.
    heldGun_ = nullptr;
    if (!gun) return;
    gun->transform()->SetLocalPosition(heldRestPosition_);
    gun->transform()->SetLocalRotation(heldRestRotation_);
}

// The view keeps the character's eye pivot for its turn and pitch (a hand's roll would tilt
// the horizon); a gun with a seat of its own puts the camera at that seat's place each frame.
void FPSCamera::SeatOnPivot() {
    CharacterMotor* player = ourPlayer.get();
    PlayerWeaponManager* weapons = player ? player->playerWeaponManager() : nullptr;
    BaseWeaponScript* gun = weapons ? weapons->currentWeapon() : nullptr;
    // Null when there is no gun or it has no seat; the camera then stays at the pivot itself.
    gunSeat_ = gun ? gun->fpsCameraPivot.get() : nullptr;
    Transform* pivot = CharacterRig::FPSCameraPivot(player);
    if (!pivot) return;
    // The parent is changed without keeping the world pose; the zeroed local pose then puts the
    // camera exactly on the pivot.
    transform()->SetParent(pivot, false);
    transform()->SetLocalPosition(Vector3::zero());
    transform()->SetLocalRotation(engine::Quaternion::identity());
    FollowGunSeat();
}

void FPSCamera::FollowGunSeat() {
    if (heldGun_) return;  // the gun follows the view, not the view the gun
    // Only the position is copied, and only from a seat that is active, so a hidden gun does not
    // drag the camera along.
    if (gunSeat_ && gunSeat_->gameObject()->activeInHierarchy() && transform()->parent())
        transform()->SetPosition(gunSeat_->position());
}

// LateUpdate writes the heading as initAngles.y plus the look offset, so the base is the present
// heading minus that offset. With the body at 90 and an offset of 30 the base becomes 60, and the
// next frame writes 90 again.
void FPSCamera::Enable() {
    BaseCamera::Enable();
    // Back from another view the body keeps the heading it has; the look goes on from there.
    if (camInitAng != -1 && ourPlayer)
        if (GameInputController* input = GameInputController::instance)
            initAngles.y = ourPlayer->transform()->eulerAngles().y - input->moveOffset.x;
    SeatOnPivot();
    // Besides ending a zoom this sets the normal field of view, replacing whatever the other view
    // left on the lens.
    EnterSniperMode(false);
    // Back from the third-person view the character shoots without turning first.
    if (GameController* gc = GameController::instance) gc->cameraMode = CameraMode::FPS;
}

// Works out the base heading as Enable does; without it the next LateUpdate would turn the body
// back to where it looked before the respawn.
void FPSCamera::OnRespawned(CharacterMotor* who) {
    CharacterMotor* player = ourPlayer.get();
    if (!player || who != player) return;
    if (GameInputController* input = GameInputController::instance)
        initAngles.y = player->transform()->eulerAngles().y - input->moveOffset.x;
}

void FPSCamera::Disable() {
    // The gun goes back to the hand first: once the view is off HoldGunInView is not called, and
    // the gun would stay at its last view pose.
    ReleaseHeldGun();
    BaseCamera::Disable();
    // The base Disable is empty, so the component is switched off here.
    SetEnabled(false);
    EnterSniperMode(false);
}

// Only a gun that offers the zoom zooms.
void FPSCamera::EnterSniperMode() {
    // Leaving the zoom is possible with any gun; only entering it asks the gun.
    if (isInSniperMode || CurrentGunZooms()) EnterSniperMode(!isInSniperMode);
}

bool FPSCamera::CurrentGunZooms() const {
    CharacterMotor* player = ourPlayer.get();
    PlayerWeaponManager* weapons = player ? player->playerWeaponManager() : nullptr;
    BaseWeaponScript* gun = weapons ? weapons->currentWeapon() : nullptr;
    return gun && gun->hasSniperMode;
}

void FPSCamera::OnWeaponSwitched() {
    // Changing from one zooming gun to another keeps the zoom.
    if (isInSniperMode && !CurrentGunZooms()) EnterSniperMode(false);
    // The seat belongs to the gun, so it is looked up again. While the view is off this waits, as
    // Enable does the same.
    if (enabled()) SeatOnPivot();
}

// The flag, the controls and the lens change together here; setting one of them elsewhere would
// leave them out of step.
void FPSCamera::EnterSniperMode(bool val) {
    isInSniperMode = val;
    if (GameInputController* input = GameInputController::instance) input->EnterSniperMode(val);
    if (cam) cam->fieldOfView = val ? sniperFieldOfView : normalFieldOfView;
}

void FPSCamera::OnGoToMainMenu() {
    if (cam) cam->SetEnabled(false);
    transform()->SetParent(nullptr);
}

void FPSCamera::OnMatchFinidhed() {
    // Noted before the view goes off, so that OnContinueMatch brings it back only if it was the
    // one in use.
    wasActiveAtFinish_ = enabled();
    if (!enabled()) return;
    ReleaseHeldGun();
    transform()->SetParent(nullptr);
    SetEnabled(false);
    EnterSniperMode(false);
}

void FPSCamera::OnContinueMatch() {
    if (!wasActiveAtFinish_) return;
    // Cleared so that a second continue without a finish in between does nothing.
    wasActiveAtFinish_ = false;
    SetEnabled(true);
    SeatOnPivot();
}

void FPSCamera::OnRotationStarted() {
    // -1 means that the angles have not been taken yet, so they are taken once and later rotation
    // starts leave them alone.
    if (camInitAng != -1) return;
    CharacterMotor* player = ourPlayer.get();
    if (!player) return;
    allowUpdate = true;
    Transform* spine = CharacterRig::SpineBone(player);
    Transform* spineParent = spine ? spine->parent() : nullptr;
    initAngles.x = spineParent ? spineParent->localEulerAngles().z : 0;
    initAngles.y = player->transform()->eulerAngles().y;
    Transform* parent = transform()->parent();
    Transform* grandparent = parent ? parent->parent() : nullptr;
    // The grandparent is the transform that LateUpdate pitches. With none the value is 0, which
    // still counts as taken.
    camInitAng = grandparent ? grandparent->localEulerAngles().x : 0;
}

void FPSCamera::LateUpdate() {
    CharacterMotor* player = ourPlayer.get();
    if (!allowUpdate || !player) return;
    GameInputController* input = GameInputController::instance;
    // Without controls the offset is zero and the body holds its base heading.
    const engine::Vector2 look = input ? input->moveOffset : engine::Vector2::zero();
    moveOffset = {look.x, look.y, 0};

    Transform* body = player->transform();
    Vector3 e = body->localEulerAngles();
    // The heading is set from the base and not added up frame by frame: base 90 and offset 30 give
    // 120 however many frames pass.
    body->SetLocalEulerAngles({e.x, initAngles.y + moveOffset.x, e.z});
    offsY = moveOffset.y;

    // The view pitches on the pivot's parent: up is a negative pitch.
    Transform* pivot = CharacterRig::FPSCameraPivot(player);
    // Pitches only while the camera really sits on this pivot, so a detached camera does not tilt
    // the character.
    if (pivot && transform()->parent() == pivot && pivot->parent()) {
        Transform* root = pivot->parent();
        e = root->localEulerAngles();
        root->SetLocalEulerAngles({-offsY, e.y, e.z});
    }
    BendSpine();
    // The order counts: the body, pivot and spine have moved by now, the gun is placed from the
    // finished view, and the aim ray comes last so that it starts from where the camera ends up.
    if (enabled()) HoldGunInView();
    FollowGunSeat();
    UpdateBulletPoint();
    if (PlayerWeaponManager* weapons = player->playerWeaponManager()) weapons->bulletTargetPoint = bulletTargetPoint;
}

// The spine leans back by the pitch when looking up and forward when looking down, from its
// own rest pose each frame (no animator sets it on the owner).
void FPSCamera::BendSpine() {
    Transform* spine = CharacterRig::SpineBone(ourPlayer.get());
    if (!spine) return;
    // The rest pose is recorded when a spine is first seen, before it is bent. Each frame then
    // bends from that pose, so the pitch does not pile up.
    if (spine_.get() != spine) {
        spine_ = spine;
        spineRest_ = spine->localRotation();
    }
    yAng = offsY;
    spine->SetLocalRotation(spineRest_ * engine::Quaternion::Euler(-offsY, 0, 0));
}

// Resets the aim state and the highlight. The character is told to stop only if autoshoot is on
// and it is shooting.
void FPSCamera::LoseTarget(bool autoshoot) {
    CharacterMotor* player = ourPlayer.get();
    hasTarget = false;
    targetCharacter = nullptr;
    aimDelay = 0;
    if (AimCrosshair* c = AimCrosshair::instance) c->Highlight(false);
    if (autoshoot && player && player->isNowShooting) player->OnCursorLostAim();
}

void FPSCamera::UpdateBulletPoint() {
    CharacterMotor* player = ourPlayer.get();
    if (!cam || !player) return;
    const engine::Vector2 aim = AimCrosshair::ScreenPoint();
    ray = cam->ScreenPointToRay({aim.x, aim.y, 0});
    GameInputController* input = GameInputController::instance;
    const bool autoshoot = input && input->autoshootEnabled;
    engine::RaycastHit hitinfo;
    rayHit = AimCast::Cast(ray, AimDistance, layerMask, engine::QueryTriggerInteraction::Collide, player->transform(),
                           hitinfo);
    if (!rayHit) {
        // With nothing hit the bullets still need a direction, so a point far along the ray stands
        // in for the hit.
        bulletTargetPoint = ray.origin + ray.direction * MissDistance;
        if (hasTarget) LoseTarget(autoshoot);
        return;
    }
    hitPoint = bulletTargetPoint = hitinfo.point;
    // What a hit belongs to: a character among the collider's parents, if any.
    CharacterMotor* other = hitinfo.collider ? hitinfo.collider->GetComponentInParent<CharacterMotor>() : nullptr;
    if (other) {
        GameController* gc = GameController::instance;
        if (other == player || (gc && gc->IsTeamMate(other->myTeam))) return;
        if (targetCharacter.get() != other) targetCharacter = other;
        hasTarget = true;
        // Adds up the time on target; LoseTarget sets it back to zero, so a brief sweep across an
        // enemy does not reach the autoshoot delay.
        aimDelay += engine::Time::deltaTime();
        if (AimCrosshair* c = AimCrosshair::instance) c->Highlight(true);
        if (autoshoot && aimDelay > AutoshootDelay) player->OnCursorFindAim();
    } else if (hasTarget) {
        LoseTarget(autoshoot);
    }
}

// With no character yet there is nothing to ignore, and null is passed on.
Vector3 FPSCamera::GetCamLookBulletPoint() const {
    return GetCamLookBulletPoint(ourPlayer ? ourPlayer->transform() : nullptr);
}

// Casts afresh and changes none of the aim state, so others can ask for a point with their own
// object to ignore, as the vehicle gun does. Without a camera it gives the zero vector; on a miss,
// the point at the end of the ray's reach.
Vector3 FPSCamera::GetCamLookBulletPoint(const engine::Transform* ignoreUnder) const {
    if (!cam) return {};
    const engine::Vector2 aim = AimCrosshair::ScreenPoint();
    const engine::Ray r = cam->ScreenPointToRay({aim.x, aim.y, 0});
    engine::RaycastHit hit;
    if (AimCast::Cast(r, AimDistance, layerMask, engine::QueryTriggerInteraction::Collide, ignoreUnder, hit))
        return hit.point;
    return r.origin + r.direction * AimDistance;
}

}  // namespace game
