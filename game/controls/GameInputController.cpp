/*
 * Turns touches, the mouse and the desktop keys into look angles and into calls on our character.
 * Looking has two paths, a drag followed from its start point and the captured mouse's movement;
 * both write moveOffset, with baseMoveOffset as the angles a drag counts from. Screen buttons and
 * keys meet in the same handlers, so a rule placed in a handler holds for both. Camera and vehicle
 * requests leave as events. Update handles pause and screen changes first, then the captured mouse
 * and keys, and a running drag last.
 */
#include "game/controls/GameInputController.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEventSystem.h"
#include "game/character/CharacterEvents.h"
#include "game/character/CharacterMotor.h"
#include "game/character/CharacterSeat.h"
#include "game/character/JetPack.h"
#include "game/controls/JoystickController.h"
#include "game/controls/LongTapButton.h"
#include "game/controls/MouseCapture.h"
#include "game/data/StorageController.h"
#include "game/match/GameController.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "game/vehicles/Vehicle.h"
#include "game/weapons/WeaponsMatch.h"

namespace game {

using engine::Input;
using engine::Vector2;
using engine::Vector3;

ENGINE_REGISTER(GameInputController) {
    t.Field("myJoystick", &GameInputController::myJoystick);
    t.Field("shootBtnRect", &GameInputController::shootBtnRect);
    t.Field("mouseDeltaTestLabel", &GameInputController::mouseDeltaTestLabel);
    t.Field("shootBtnMode", &GameInputController::shootBtnMode);
    t.Field("shootLongTapBtn", &GameInputController::shootLongTapBtn);
    t.Field("shootNormalBtn", &GameInputController::shootNormalBtn);
    t.Field("sniperModeBtn", &GameInputController::sniperModeBtn);
    t.Field("autoshootToggle", &GameInputController::autoshootToggle);
    t.Method("GeneralListenerAreaTouchDown", &GameInputController::GeneralListenerAreaTouchDown);
    t.Method("GeneralListenerAreaTouchUp", &GameInputController::GeneralListenerAreaTouchUp);
    t.Method("ShootBtnDown", &GameInputController::ShootBtnDown);
    // ShootBtnUp is overloaded, so the cast picks the version, and the one taking a hold time is
    // registered under a name of its own.
    t.Method("ShootBtnUp", static_cast<void (GameInputController::*)(int)>(&GameInputController::ShootBtnUp));
    t.Method("ShootBtnUpHold", static_cast<void (GameInputController::*)(float)>(&GameInputController::ShootBtnUp));
    t.Method("OnJumpBtn", &GameInputController::OnJumpBtn);
    t.Method("OnJumpBtnUp", &GameInputController::OnJumpBtnUp);
    t.Method("GrenadeThrowBtnClick", &GameInputController::GrenadeThrowBtnClick);
    t.Method("ReloadBtnClick", &GameInputController::ReloadBtnClick);
    t.Method("NextWeaponBtnClick", &GameInputController::NextWeaponBtnClick);
    t.Method("SmokeGrenadeThrowBtnClick", &GameInputController::SmokeGrenadeThrowBtnClick);
    t.Method("OnToggleCamerasBtnTap", &GameInputController::OnToggleCamerasBtnTap);
    t.Method("OnVehicleBtn", &GameInputController::OnVehicleBtn);
    t.Method("SwitchCameraToSniperMode", &GameInputController::SwitchCameraToSniperMode);
    t.Method("ChangeCameraType", &GameInputController::ChangeCameraType);
    t.Method("OnAutoshootToggle", &GameInputController::OnAutoshootToggleValue);
    t.Method("JetpackBtnDown", &GameInputController::JetpackBtnDown);
    t.Method("JetpackBtnUp", &GameInputController::JetpackBtnUp);
    t.Method("StopAll", &GameInputController::StopAll);
}

namespace {
bool IsMobile() { return GameController::isMobile.get(); }

// Null once the finger is no longer in the list of touches, which callers take as the end of the
// touch.
const engine::Touch* FindTouch(int fingerId) {
    for (const engine::Touch& t : Input::touches())
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

Vector3 MousePosition() { return Input::mousePosition(); }

engine::GameObject* MainCameraObject() {
    engine::Camera* cam = engine::Camera::main();
    return cam ? cam->gameObject() : nullptr;
}
}  // namespace

void GameInputController::Awake() {
    instance = this;
    if (myJoystick) myJoystick->SetListener(this, this);
    EnterSniperMode(false);
    autoshootEnabled = StorageController::AutoshootEnabled();
    // The local player's current gun decides how the shoot button fires and whether the
    // sniper zoom is offered.
    WeaponsMatch::GunShown->Subscribe(this, [this](BaseWeaponScript* gun) {
        SetShootBtnMode(gun->shootBtnMode);
        ShowSniperModeBtn(gun->hasSniperMode);
    });
    // Set without notifying, because showing the stored choice must not count as the player
    // switching it.
    if (autoshootToggle) autoshootToggle->SetIsOnWithoutNotify(autoshootEnabled);
    ShowShootButton();
}

void GameInputController::Start() {
    GameController::MatchFinidhed->Subscribe(this, [this] { StopAll(); });
    // The controls stop with our character: when it dies and when it enters or leaves pause mode.
    CharacterEvents::PlayerCrashed->Subscribe(this, [this](CharacterMotor* c) {
        // The test of c matters: without it a null c would equal a missing character of ours and
        // stop the controls.
        if (c && c == OurPlayer()) StopAll();
    });
    // A desktop match looks with the captured mouse from the start; Esc frees it.
    if (!IsMobile()) MouseCapture::wanted = true;
}

void GameInputController::OnDestroy() {
    // A newer controller's Awake may already have replaced instance. Then the old one must leave
    // both the pointer and the mouse capture alone, or it would switch off its successor's.
    if (instance.get() == this) {
        instance = nullptr;
        MouseCapture::wanted = false;
    }
}

// Looked up afresh on each call rather than kept, so a replaced character is picked up at once. It
// can be null, and callers have to test it.
CharacterMotor* GameInputController::OurPlayer() const {
    GameController* gc = GameController::instance;
    return gc ? gc->OurPlayer.get() : nullptr;
}

void GameInputController::Update() {
    const CharacterMotor* p = OurPlayer();
    // Having no character counts as not paused, so losing a paused one is also a change and stops
    // the controls.
    const bool paused = p && p->isPaused;
    if (paused != wasPaused_) {
        wasPaused_ = paused;
        StopAll();
    }
    // The look scale depends on the screen width, so a new width recomputes it in the mode already
    // in use.
    if (engine::Screen::width() != lookScreenWidth_) EnterSniperMode(sniperLook_);
    if (!IsMobile()) {
        // This runs before TrackLookDrag because it ends a mouse drag still open; otherwise the
        // same movement would turn the view twice in one frame.
        if (MouseCapture::captured.get()) CapturedMouseLook();
        if (!TextKeyboardOpen()) ReadDesktopKeys();  // the keys type into the open field instead
    }
    if (fingerId != -1) TrackLookDrag();
}

// ---- look drag ----

void GameInputController::GeneralListenerAreaTouchDown(int pointerId) {
    if (!CapturedMousePointer(pointerId)) BeginLookDrag(pointerId);
}
void GameInputController::GeneralListenerAreaTouchUp(int pointerId) { EndLookDrag(pointerId); }

void GameInputController::BeginLookDrag(int pointerId) {
    Vector3 at;
    if (IsMobile()) {
        const engine::Touch* t = FindTouch(pointerId);
        // A touch that is missing or already over starts no drag, and a drag that is running keeps
        // its finger.
        if (!t || t->phase == engine::TouchPhase::Ended || t->phase == engine::TouchPhase::Canceled) return;
        fingerId = pointerId;
        at = {t->position.x, t->position.y, 0};
    } else {
        fingerId = MouseFingerId;
        at = MousePosition();
        // A click on the view takes the mouse back for looking.
        if (MouseCapture::available.get() && !MouseCapture::captured.get()) MouseCapture::wanted = true;
    }
    // A finger that takes over a running drag goes on from the angles reached.
    baseMoveOffset = moveOffset;
    // All three positions start at the same point, so the first tracked frame measures only
    // movement since the press and the view does not jump.
    startTouchPos = prevTouchPos = curTouchPos = at;
    RotationStarted->Raise();
}

void GameInputController::EndLookDrag(int pointerId) {
    // Only the finger of the drag ends it; others lifting elsewhere leave it running.
    if (IsMobile() && pointerId != fingerId) return;
    // Off phones pointerId is not looked at, so callers there may pass -1.
    fingerId = -1;
    prevTouchPos = curTouchPos;
    baseMoveOffset = moveOffset;
    // The third-person camera turns by this each frame: nothing moves once the finger is up.
    mouseDelta = Vector2::zero();
    RotationFinished->Raise();
}

// The angles come from the whole distance since startTouchPos, not from a sum of frame steps,
// while mouseDelta holds this frame's step alone. fingerId must be set when this is called.
void GameInputController::TrackLookDrag() {
    // Dragging on against a pitch limit is not stored up: the drag restarts from where the
    // finger was, so this frame's movement back already counts.
    if ((moveOffset.y >= MaxPitch && mouseDelta.y > 0) || (moveOffset.y <= MinPitch && mouseDelta.y < 0)) {
        // mouseDelta and curTouchPos still hold last frame's values here. If the finger went 30
        // pixels on at the limit and now comes back 5, the drag restarts at the far point and the
        // pitch moves by those 5 at once. Both axes are re-anchored together, so the horizontal
        // angle does not jump.
        baseMoveOffset = moveOffset;
        startTouchPos = curTouchPos;
    }
    if (IsMobile()) {
        const engine::Touch* t = FindTouch(fingerId);
        if (!t) {  // the finger went without its release reaching the look area
            EndLookDrag(fingerId);
            return;
        }
        prevTouchPos = curTouchPos;
        curTouchPos = {t->position.x, t->position.y, 0};
    } else if (fingerId == MouseFingerId) {
        prevTouchPos = curTouchPos;
        curTouchPos = MousePosition();
    } else {
        mouseDelta = Vector2::zero();
        return;
    }
    mouseDelta = {curTouchPos.x - prevTouchPos.x, curTouchPos.y - prevTouchPos.y};
    // On a screen 1600 pixels wide the normal horizontal scale is 320 / 1600 = 0.2, so a drag 100
    // pixels to the right from a base of 10 gives 30.
    moveOffset = baseMoveOffset + Vector2{(curTouchPos.x - startTouchPos.x) * _inwWidthGrad,
                                          (curTouchPos.y - startTouchPos.y) * _inwHeightGrad};
    // Only the pitch is limited; x may grow without bound as the view turns round.
    moveOffset.y = engine::Mathf::Clamp(moveOffset.y, MinPitch, MaxPitch);
}

void GameInputController::CapturedMouseLook() {
    // Must come before mouseDelta is read, since ending the drag sets it to zero.
    if (fingerId == MouseFingerId) EndLookDrag(-1);
    const engine::InputState* s = Input::state();
    mouseDelta = s ? s->mouseDelta() : Vector2::zero();
    moveOffset += Vector2{mouseDelta.x * _inwWidthGrad, mouseDelta.y * _inwHeightGrad};
    moveOffset.y = engine::Mathf::Clamp(moveOffset.y, MinPitch, MaxPitch);
    // Keeps the drag's base level with the angles reached, so a drag that follows does not throw
    // this movement away.
    baseMoveOffset = moveOffset;
}

// Sets how far the view turns per pixel. At a width of 1600 the horizontal scale is 0.2 normally
// and 50 / 1600 = 0.03125 in sniper mode, 6.4 times finer.
void GameInputController::EnterSniperMode(bool enter) {
    // At least 1, so that a screen reporting size 0 does not cause a division by zero.
    const float w = static_cast<float>(std::max(engine::Screen::width(), 1));
    const float h = static_cast<float>(std::max(engine::Screen::height(), 1));
    _inwWidthGrad = enter ? 50.0f / w : 320.0f / w;
    _inwHeightGrad = enter ? 50.0f / h : 320.0f / w;
    sniperLook_ = enter;
    // The width is stored as reported, not raised to 1; otherwise Update would see a change every
    // frame while the width is 0.
    lookScreenWidth_ = engine::Screen::width();
}

bool GameInputController::IsDragging() const {
    // The limit is 3 pixels in one frame, compared squared: a step of (3, 0) gives 9 and is no
    // drag, (3, 1) gives 10 and is one.
    return Input::GetMouseButton(0) && mouseDelta.sqrMagnitude() > 9;
}

bool GameInputController::DoesRectContainPoint(const engine::RectTransform* rect, Vector2 point) const {
    return engine::RectTransformUtility::RectangleContainsScreenPoint(rect, point);
}

// ---- buttons ----

// While the mouse is captured its buttons are keys: a press that still reaches the screen is not a touch.
bool GameInputController::CapturedMousePointer(int pointerId) {
    return pointerId == -1 && !IsMobile() && MouseCapture::captured.get();
}

void GameInputController::ShootBtnDown(int pointerId) {
    if (CapturedMousePointer(pointerId)) return;
    // The finger that fires also turns the view, so the player can aim while holding the button.
    BeginLookDrag(pointerId);
    ShootPressed();
}

void GameInputController::ShootBtnUp(int pointerId) {
    if (CapturedMousePointer(pointerId)) return;
    EndLookDrag(pointerId);
    ShootReleased();
}

void GameInputController::ShootBtnUp(float holdDuration) {
    // This form is given no pointer, so it ends whichever drag is running; on phones it passes
    // that drag's own finger, as EndLookDrag refuses others.
    if (fingerId != -1) EndLookDrag(IsMobile() ? fingerId : -1);
    if (CharacterMotor* p = OurPlayer()) p->StartShoot(holdDuration);
}

void GameInputController::ShootPressed() {
    // Weapons of other modes do nothing on the press; they wait for the release.
    if (shootBtnMode != ShootBtnMode::ShootOnDown) return;
    if (CharacterMotor* p = OurPlayer()) p->StartShoot();
}

// On-up weapons fire what one start fires: start, then stop at once.
void GameInputController::ShootReleased() {
    CharacterMotor* p = OurPlayer();
    if (!p) return;
    if (shootBtnMode == ShootBtnMode::ShootOnUp) p->StartShoot();
    // Called in every mode, because it also ends the fire that a press began in ShootOnDown mode.
    p->StopShooting();
}

void GameInputController::OnJumpBtn() {
    if (CharacterMotor* p = OurPlayer()) p->Jump();
    // The time and the flag are set before the routine starts, since it reads both.
    jumpBtnDownTime = engine::Time::time();
    jumpHeld_ = true;
    // A second press must not leave the first one's timer running beside the new one.
    StopRoutine(jumpHold_);
    jumpHold_ = StartRoutine(JetpackAfterJumpHold());
}

void GameInputController::OnJumpBtnUp() {
    // The key's release arrives even when its press was not taken as a jump or StopAll has already
    // ended the hold; then nothing is left to stop.
    if (!jumpHeld_) return;
    jumpHeld_ = false;
    StopRoutine(jumpHold_);
    jumpHold_ = {};
    StopJetpack();
}

engine::Routine GameInputController::JetpackAfterJumpHold() {
    CharacterMotor* p = OurPlayer();
    // A character in the air for longer than JetpackAirborneTime gets the jetpack without the
    // wait. From the ground, or with no character, the button must first be held longer than
    // JetpackHoldDelay.
    if (!p || p->timeInAir <= JetpackAirborneTime)
        co_await engine::Until([this] { return engine::Time::time() - jumpBtnDownTime > JetpackHoldDelay; });
    if (jumpHeld_) StartJetpack();
}

void GameInputController::GrenadeThrowBtnClick() {
    if (CharacterMotor* p = OurPlayer()) p->ThrowGrenade();
}

void GameInputController::ReloadBtnClick() {
    CharacterMotor* p = OurPlayer();
    PlayerWeaponManager* w = p ? p->playerWeaponManager() : nullptr;
    if (BaseWeaponScript* gun = w ? w->currentWeapon() : nullptr) gun->Reload();
}

void GameInputController::OnNextWeapon(int sign) {
    if (CharacterMotor* p = OurPlayer()) p->SelectNextWeapon(sign);
}

void GameInputController::SmokeGrenadeThrowBtnClick() {
    if (CharacterMotor* p = OurPlayer()) p->ThrowSmokeGrenade();
}

// On foot the camera button switches the over-the-shoulder view between near and far.
void GameInputController::OnToggleCamerasBtnTap() {
    if (engine::GameObject* cam = MainCameraObject()) CameraDistanceToggleRequested->Raise(cam);
}

// The camera handlers change nothing themselves: they raise an event carrying the main camera's
// object, and without a main camera the press is dropped.
void GameInputController::SwitchCameraToSniperMode() {
    if (engine::GameObject* cam = MainCameraObject()) SniperModeRequested->Raise(cam);
}

void GameInputController::ChangeCameraType() {
    if (engine::GameObject* cam = MainCameraObject()) CameraTypeChangeRequested->Raise(cam);
}

void GameInputController::OnAutoshootToggle(bool on) {
    // The flag, the stored setting and the button are all updated before the event, so listeners
    // find the new state in place.
    autoshootEnabled = on;
    StorageController::SetAutoshootEnabled(on);
    ShowShootButton();
    AutoshootToggled->Raise(autoshootEnabled);
}

void GameInputController::ShowShootButton() {
    if (shootNormalBtn) shootNormalBtn->SetActive(!autoshootEnabled);
}

void GameInputController::ShowSniperModeBtn(bool show) {
    if (sniperModeBtn) sniperModeBtn->SetActive(show);
}

void GameInputController::JetpackBtnDown() { StartJetpack(); }
void GameInputController::JetpackBtnUp() { StopJetpack(); }

// The event goes out even without a character or jetpack; only the flight itself needs both.
void GameInputController::StartJetpack() {
    JetpackFlightStartRequested->Raise();
    CharacterMotor* p = OurPlayer();
    if (JetPack* jet = p ? p->myJetPack.get() : nullptr) jet->StartFlight();
}

// Also called when no flight is running, as on a short jump press or from StopAll, so listeners
// must accept a stop without a start.
void GameInputController::StopJetpack() {
    JetpackFlightStopRequested->Raise();
    CharacterMotor* p = OurPlayer();
    if (JetPack* jet = p ? p->myJetPack.get() : nullptr) jet->StopFlight();
}

// ---- from other parts ----

void GameInputController::SetDelta(Vector2 delta) {
    joystickDelta = delta;
    if (CharacterMotor* p = OurPlayer()) p->moveNormalDir = delta;
}

// Ends the jump hold, the jetpack, the look drag and the joystick together. The drag is cleared
// whatever finger holds it, and moveOffset stays, so the view keeps its direction.
// RotationFinished is raised even if no drag was running.
void GameInputController::StopAll() {
    jumpHeld_ = false;
    StopRoutine(jumpHold_);
    jumpHold_ = {};
    StopJetpack();
    fingerId = -1;
    prevTouchPos = curTouchPos;
    baseMoveOffset = moveOffset;
    mouseDelta = Vector2::zero();
    RotationFinished->Raise();
    if (myJoystick) myJoystick->StopActions();
}

void GameInputController::OnVehicleBtn() {
    // Tested here because the screen button and the key both come this way.
    if (IsActionAvailable(ControlAction::Vehicle)) VehicleToggleRequested->Raise();
}

bool GameInputController::IsActionAvailable(ControlAction action) const {
    CameraOffer offer;
    // The listeners fill in the offer during the call, and it is read just below. Without a main
    // camera it keeps its default values.
    if (engine::GameObject* cam = MainCameraObject()) CameraOfferAsked->Raise(cam, offer);
    switch (action) {
        case ControlAction::Reload: {
            CharacterMotor* p = OurPlayer();
            PlayerWeaponManager* w = p ? p->playerWeaponManager() : nullptr;
            BaseWeaponScript* gun = w ? w->currentWeapon() : nullptr;
            return gun && !gun->isReloading && gun->ammo() < gun->MAX_AMMO;
        }
        case ControlAction::NextWeapon: {
            CharacterMotor* p = OurPlayer();
            PlayerWeaponManager* w = p ? p->playerWeaponManager() : nullptr;
            return w && w->OwnedCount() > 1;
        }
        case ControlAction::Vehicle: {
            CharacterMotor* p = OurPlayer();
            if (!p || !p->IsAlive()) return false;
            // Inside a vehicle the action means getting out, so neither an offer nor a free seat
            // is needed.
            if (p->isInCar()) return true;
            CharacterSeat* seat = p->GetComponent<CharacterSeat>();
            // On foot three things must hold: the seat is offered, there is a vehicle, and it has
            // room.
            return seat && seat->offered && p->myCar() && p->myCar()->AreFreeForSitting();
        }
        case ControlAction::Ride: {
            CharacterMotor* p = OurPlayer();
            return p && p->isInCar() && p->myCar() && p->myCar()->vehicleType == VehicleType::Horse;
        }
        case ControlAction::Grenade:
        case ControlAction::SmokeGrenade: {
            CharacterMotor* p = OurPlayer();
            PlayerWeaponManager* w = p ? p->playerWeaponManager() : nullptr;
            if (!w) return false;
            return (action == ControlAction::Grenade ? w->grenadesCount : w->smokeGrenadesCount) > 0;
        }
        case ControlAction::CameraToggle: return offer.viewToggle;
        case ControlAction::CameraDistance: return offer.distanceToggle;
        case ControlAction::Jetpack: return OurPlayer() && OurPlayer()->myJetPack;
        // The button's own state stands for the gun, since Awake shows it only for guns with a
        // sniper mode; the camera must offer the zoom too.
        case ControlAction::SniperZoom: return sniperModeBtn && sniperModeBtn->activeSelf() && offer.sniperZoom;
        // Off phones the mouse buttons fire only while the mouse is captured, as in
        // ReadDesktopKeys.
        case ControlAction::Shoot: return MouseCapture::captured.get() || IsMobile();
        case ControlAction::ReleaseMouse: return MouseCapture::captured.get();
        case ControlAction::Fly:
        case ControlAction::LiftUp:
        case ControlAction::LiftDown: {
            CharacterMotor* p = OurPlayer();
            Vehicle* v = p && p->isInCar() ? p->myCar() : nullptr;
            return v && (v->vehicleType == VehicleType::Heli || v->vehicleType == VehicleType::Plane);
        }
        // Jump and LiftUp share a key, so jumping is refused wherever lifting is possible. The
        // method calls itself once here, and the LiftUp case goes no further.
        case ControlAction::Jump: return OurPlayer() != nullptr && !IsActionAvailable(ControlAction::LiftUp);
        case ControlAction::Walk:
        case ControlAction::Look: return OurPlayer() != nullptr;
    }
    return false;
}

bool GameInputController::TextKeyboardOpen() {
    engine::World* w = engine::World::Current();
    const engine::TouchScreenKeyboard* k = w ? engine::UiEventSystem::Of(*w).keyboard() : nullptr;
    return k && k->active();
}

void GameInputController::ReadDesktopKeys() {
    auto down = [](ControlAction a) { return Input::GetKeyDown(KeyOf(a)); };
    auto up = [](ControlAction a) { return Input::GetKeyUp(KeyOf(a)); };
    // In an aircraft Space lifts it (the panel reads it): no jump, no jetpack.
    if (down(ControlAction::Jump) && IsActionAvailable(ControlAction::Jump)) OnJumpBtn();
    // The release is passed on without asking whether jumping is possible: a hold begun on foot
    // must still end after getting into an aircraft.
    if (up(ControlAction::Jump)) OnJumpBtnUp();
    // Mouse buttons are keys only while captured; otherwise they press the screen's buttons.
    if (MouseCapture::captured.get()) {
        if (down(ControlAction::Shoot)) ShootPressed();
        if (up(ControlAction::Shoot)) ShootReleased();
    }
    if (down(ControlAction::Grenade)) GrenadeThrowBtnClick();
    if (down(ControlAction::SmokeGrenade)) SmokeGrenadeThrowBtnClick();
    if (down(ControlAction::Reload)) ReloadBtnClick();
    if (down(ControlAction::NextWeapon)) OnNextWeapon(1);
    if (down(ControlAction::CameraToggle)) ChangeCameraType();
    if (down(ControlAction::CameraDistance)) OnToggleCamerasBtnTap();
    if (down(ControlAction::Jetpack)) JetpackBtnDown();
    if (up(ControlAction::Jetpack)) JetpackBtnUp();
    if (down(ControlAction::Vehicle)) OnVehicleBtn();
    // Tested here because SwitchCameraToSniperMode raises its request without checking.
    if (down(ControlAction::SniperZoom) && IsActionAvailable(ControlAction::SniperZoom)) SwitchCameraToSniperMode();
    // Only the wish is withdrawn; a later click on the view sets it again in BeginLookDrag.
    if (down(ControlAction::ReleaseMouse)) MouseCapture::wanted = false;
}

}  // namespace game
