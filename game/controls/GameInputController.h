// Turns the match screen's on-foot controls into commands for the local character and look
// input for the cameras: the joystick's vector, the look drag with its pitch limits, the
// shoot, jump and grenade buttons, the camera and sniper buttons, automatic shooting, and on
// a desktop the keys of the legend and the captured mouse.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/WorldLocal.h"
#include "game/controls/ControlAction.h"
#include "game/controls/IJoystickListener.h"
#include "game/data/GameEnums.h"

namespace engine {
class RectTransform;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class CharacterMotor;
class JoystickController;
class LongTapButton;

class GameInputController : public engine::Behaviour, public IJoystickListener {
    ENGINE_COMPONENT(GameInputController, engine::Behaviour)

    static inline engine::WorldLocal<GameInputController*> instance{nullptr};
    static inline engine::WorldLocal<engine::Event<>> RotationStarted;
    static inline engine::WorldLocal<engine::Event<>> RotationFinished;
    static inline engine::WorldLocal<engine::Event<bool>> AutoshootToggled;
    // The jetpack control was pressed and let go (StopAll lets go too); the controls fly our
    // character's jetpack themselves, these tell whoever else wants to know.
    static inline engine::WorldLocal<engine::Event<>> JetpackFlightStartRequested;
    static inline engine::WorldLocal<engine::Event<>> JetpackFlightStopRequested;
    // The camera buttons. The cameras sit above the controls and listen; each request names
    // the main camera's object, and only the views on that object answer.
    static inline engine::WorldLocal<engine::Event<engine::GameObject*>> CameraDistanceToggleRequested;
    static inline engine::WorldLocal<engine::Event<engine::GameObject*>> SniperModeRequested;
    static inline engine::WorldLocal<engine::Event<engine::GameObject*>> CameraTypeChangeRequested;
    // What the views on the main camera offer the camera buttons now; they fill it in when asked.
    struct CameraOffer {
        bool viewToggle = false;      // both views are there to switch between
        bool distanceToggle = false;  // the over-the-shoulder view is on
        bool sniperZoom = false;      // the first-person view is on
    };
    // The get-in / get-out control (E, or the button near a vehicle): the control switcher acts.
    static inline engine::WorldLocal<engine::Event<>> VehicleToggleRequested;
    static inline engine::WorldLocal<engine::Event<engine::GameObject*, CameraOffer&>> CameraOfferAsked;

    static constexpr float MaxPitch = 60;   // looking up
    static constexpr float MinPitch = -70;  // looking down
    static constexpr int MouseFingerId = 1;
    // Holding jump flies the jetpack after this long, at once when already in the air a while.
    static constexpr float JetpackHoldDelay = 0.3f;
    static constexpr float JetpackAirborneTime = 0.12f;

    engine::Ref<JoystickController> myJoystick;
    engine::Vector2 mouseDelta;  // the look drag's movement this frame, pixels
    engine::Ref<engine::RectTransform> shootBtnRect;
    engine::Ref<engine::Text> mouseDeltaTestLabel;
    engine::Vector2 joystickDelta;
    ShootBtnMode shootBtnMode = ShootBtnMode::ShootOnDown;
    engine::Ref<LongTapButton> shootLongTapBtn;
    engine::Ref<engine::GameObject> shootNormalBtn;
    engine::Ref<engine::GameObject> sniperModeBtn;
    engine::Ref<engine::Toggle> autoshootToggle;
    engine::Vector2 moveOffset;      // degrees: x yaw, y pitch in [MinPitch, MaxPitch]
    engine::Vector2 baseMoveOffset;  // moveOffset when the current drag began
    bool autoshootEnabled = false;
    float _inwWidthGrad = 0;   // degrees per pixel
    float _inwHeightGrad = 0;
    int fingerId = -1;  // the finger of the look drag; -1 none; MouseFingerId for the mouse
    engine::Vector3 startTouchPos;
    bool isMousePressed = false;
    engine::Vector3 prevTouchPos;
    engine::Vector3 curTouchPos;
    float shootBtnDownTime = 0;
    float jumpBtnDownTime = 0;

    // When created: the instance, the joystick's listener, look sensitivity, the stored
    // automatic-shooting setting and the buttons that follow it.
    // A text field has the keyboard (the chat): keys are not controls meanwhile.
    static bool TextKeyboardOpen();
    void Awake() override;
    // Before the first frame: StopAll follows the end of a match.
    void Start() override;
    // Each frame: the look drag, and off a phone the keys and the captured mouse.
    void Update() override;
    void OnDestroy() override;

    // Look area, with the pressing pointer's id (finger id; -1 the mouse).
    void GeneralListenerAreaTouchDown(int pointerId);
    void GeneralListenerAreaTouchUp(int pointerId);
    // The shoot button is also a look area.
    void ShootBtnDown(int pointerId);
    void ShootBtnUp(int pointerId);
    // The hold-to-charge shoot button's release.
    void ShootBtnUp(float holdDuration);
    // Jump; held, the jetpack (see JetpackHoldDelay) until it is let go.
    void OnJumpBtn();
    void OnJumpBtnUp();
    void GrenadeThrowBtnClick();
    // The current gun's reload; the next owned gun (the previous one with -1).
    void ReloadBtnClick();
    void NextWeaponBtnClick() { OnNextWeapon(1); }
    void OnNextWeapon(int sign);
    void SmokeGrenadeThrowBtnClick();
    void OnToggleCamerasBtnTap();
    // Get in (near a free vehicle) or out.
    void OnVehicleBtn();
    void SwitchCameraToSniperMode();
    void ChangeCameraType();
    void OnAutoshootToggle(bool on);
    // The toggle's value as data calls hand it over (0 or 1).
    void OnAutoshootToggleValue(int on) { OnAutoshootToggle(on != 0); }
    // The jetpack control: our character's jetpack flies while it is held.
    void JetpackBtnDown();
    void JetpackBtnUp();

    // Joystick listener: the walk input of the local character.
    void SetDelta(engine::Vector2 delta) override;
    void SetShootBtnMode(ShootBtnMode mode) { shootBtnMode = mode; }
    void ShowSniperModeBtn(bool show);
    // Look sensitivity of the normal and the zoomed view.
    void EnterSniperMode(bool enter);
    // Stops the jetpack, ends the look drag and releases the joystick.
    void StopAll();
    // Mouse button 0 held and a move of more than 3 pixels in the last frame.
    bool IsDragging() const;
    bool DoesRectContainPoint(const engine::RectTransform* rect, engine::Vector2 point) const;
    // Whether the control of an action does something now (the key legend greys the rest).
    bool IsActionAvailable(ControlAction action) const;
    // A press of the captured mouse that reached the screen anyway.
    static bool CapturedMousePointer(int pointerId);

private:
    CharacterMotor* OurPlayer() const;
    void BeginLookDrag(int pointerId);
    void EndLookDrag(int pointerId);
    void TrackLookDrag();
    void ApplyLookOffset();
    void CapturedMouseLook();
    void ReadDesktopKeys();
    void ShowShootButton();
    void ShootPressed();
    void ShootReleased();
    engine::Routine JetpackAfterJumpHold();
    void StartJetpack();
    void StopJetpack();
    bool jumpHeld_ = false;
    engine::RoutineHandle jumpHold_;
    bool sniperLook_ = false;
    int lookScreenWidth_ = 0;
    bool wasPaused_ = false;  // our character's pause mode as last seen
};

}  // namespace game
