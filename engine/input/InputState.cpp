/*
 * Folds raw events into what game code reads during one frame. BeginFrame drops the one-frame data
 * (presses, releases, deltas, scroll, text) and replays lifts held back from the frame before,
 * Apply routes each event to the key, mouse or finger code, and FinishFrame works out the axes
 * from the result. Held keys and buttons, live touches and the mouse position carry over between
 * frames. touches_ and touchChanged_ must keep the same length and order, because an index into
 * one is used for the other. The time given to BeginFrame stamps every change in that frame.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

namespace {
constexpr double TapInterval = 0.3;  // seconds between taps that still count as one multi-tap
constexpr float TapRadius = 40;      // pixels

InputAxis KeyAxis(std::string name, KeyCode pos, KeyCode neg, KeyCode altPos, KeyCode altNeg) {
    InputAxis a;
    a.name = std::move(name);
    a.positive = pos;
    a.negative = neg;
    a.altPositive = altPos;
    a.altNegative = altNeg;
    return a;
}
// For mouse axes sensitivity is a plain factor: at 0.1, a move of 25 pixels reads 2.5. A dead zone
// of 0 lets the smallest movement through.
InputAxis MouseAxis(std::string name, AxisSource source, float scale) {
    InputAxis a;
    a.name = std::move(name);
    a.source = source;
    a.sensitivity = scale;
    a.snap = false;
    a.dead = 0;
    return a;
}
}  // namespace

InputState::InputState() {
    axes_.push_back(KeyAxis("Horizontal", KeyCode::RightArrow, KeyCode::LeftArrow, KeyCode::D, KeyCode::A));
    axes_.push_back(KeyAxis("Vertical", KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::W, KeyCode::S));
    axes_.push_back(MouseAxis("Mouse X", AxisSource::MouseX, 0.1f));
    axes_.push_back(MouseAxis("Mouse Y", AxisSource::MouseY, 0.1f));
    axes_.push_back(MouseAxis("Mouse ScrollWheel", AxisSource::MouseWheel, 0.1f));
}

void InputState::BeginFrame(double now) {
    now_ = now;
    down_.reset();
    up_.reset();
    for (int b = 0; b < 3; ++b) mouseDown_[b] = mouseUp_[b] = false;
    mouseDelta_ = scroll_ = Vector2::zero();
    text_.clear();

    // Ended and cancelled touches were listed for one frame; the rest hold still until moved.
    std::size_t out = 0;
    // Compacts both vectors in place. out never runs ahead of i, so no entry is overwritten before
    // it has been read.
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        Touch& t = touches_[i];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
        touches_[out] = t;
        touchChanged_[out] = touchChanged_[i];
        ++out;
    }
    touches_.resize(out);
    touchChanged_.resize(out);
    // Has to come after the loop above, which turned Began into Stationary; otherwise FingerUp
    // would see Began and put the lift off again. The explicit clear is there because a moved-from
    // vector has unspecified contents.
    auto ends = std::move(pendingEnds_);
    pendingEnds_.clear();
    for (const PendingEnd& e : ends) FingerUp(e.fingerId, e.position, e.phase);
}

// A press and a release within one frame set both down_ and up_ and leave held_ false, so a very
// quick tap still shows in GetKeyDown and GetKeyUp. Codes outside 1 to KeyCodeCount - 1 are
// ignored.
void InputState::SetKey(KeyCode k, bool down) {
    int i = static_cast<int>(k);
    if (i <= 0 || i >= KeyCodeCount) return;
    auto bit = static_cast<std::size_t>(i);
    if (down == held_[bit]) return;  // key repeat, or a release we never saw pressed
    held_[bit] = down;
    (down ? down_ : up_)[bit] = true;
}

// Skips finished touches, which stay listed for one frame, so a finger id can be used again while
// its old touch is still in the list.
Touch* InputState::FindTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

void InputState::FingerDown(int fingerId, Vector2 p) {
    if (FindTouch(fingerId)) return FingerMove(fingerId, p);  // a missed lift: keep one touch per finger
    Touch t;
    t.fingerId = fingerId;
    t.position = t.rawPosition = p;
    t.phase = TouchPhase::Began;
    // The gap runs from the last lift to this press. A lift at 1.00 s and a press at 1.25 s give
    // 0.25, within 0.3, so a press at most 40 pixels away raises the count from 1 to 2. A time of
    // -1 means there was no tap yet.
    bool repeat = lastTap_.time >= 0 && now_ - lastTap_.time <= TapInterval &&
                  Vector2::Distance(lastTap_.position, p) <= TapRadius;
    t.tapCount = repeat ? lastTap_.count + 1 : 1;
    touches_.push_back(t);
    touchChanged_.push_back(now_);
}

void InputState::FingerMove(int fingerId, Vector2 p) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    // Adds up over the frame: moves from x 10 to 14 and then to 20 leave a delta of 10.
    t->deltaPosition += p - t->position;
    t->position = p;
    // Began is kept even if the finger moves in its first frame, or the game would miss the start
    // of the touch.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    // t points into touches_, so its distance from the start is also the index into touchChanged_.
    std::size_t i = static_cast<std::size_t>(t - touches_.data());
    t->deltaTime = static_cast<float>(now_ - touchChanged_[i]);
    touchChanged_[i] = now_;
}

void InputState::FingerUp(int fingerId, Vector2 p, TouchPhase endPhase) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    if (t->phase == TouchPhase::Began) {
        // The game must see Began once; the lift shows up next frame.
        if (p != t->position) FingerMove(fingerId, p);
        // Until the next BeginFrame the touch stays listed as Began. A tap that fits into one
        // frame thus reads Began in that frame and Ended in the next.
        pendingEnds_.push_back({fingerId, p, endPhase});
        return;
    }
    t->deltaPosition += p - t->position;
    t->position = p;
    t->phase = endPhase;
    // A cancelled touch is not recorded, so it cannot start or extend a multi-tap.
    if (endPhase == TouchPhase::Ended) lastTap_ = {p, now_, t->tapCount};
}

// Runs on lost focus: a key let go while another window has the focus may not be reported here and
// would otherwise stay held. Releases go through the usual paths, so the game sees them as key-up,
// button-up and cancelled touches.
void InputState::ReleaseEverything() {
    // This also releases the mouse key codes that Apply sets next to the buttons, so the loop
    // below deals with the button arrays alone.
    for (int i = 1; i < KeyCodeCount; ++i)
        if (held_[static_cast<std::size_t>(i)]) SetKey(static_cast<KeyCode>(i), false);
    for (int b = 0; b < 3; ++b)
        if (mouseHeld_[b]) {
            mouseHeld_[b] = false;
            mouseUp_[b] = true;
        }
    std::vector<int> ids;
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) ids.push_back(t.fingerId);
    // FindTouch cannot return null here: the ids were taken from live touches, there is one live
    // touch per finger, and FingerUp changes no other finger's touch.
    for (int id : ids) FingerUp(id, FindTouch(id)->position, TouchPhase::Canceled);
}

void InputState::Apply(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::KeyDown: SetKey(e.key, true); break;
        case InputEventType::KeyUp: SetKey(e.key, false); break;
        case InputEventType::MouseMove:
            mousePresent_ = true;
            mouseDelta_ += e.position - mouse_;
            mouse_ = e.position;
            if (mouseAsTouch && mouseHeld_[0]) FingerMove(mouseTouchId, e.position);
            break;
        case InputEventType::MouseButtonDown:
        case InputEventType::MouseButtonUp: {
            bool down = e.type == InputEventType::MouseButtonDown;
            mousePresent_ = true;
            // Counts the movement up to the click when no MouseMove reported it.
            if (e.position != mouse_) {
                mouseDelta_ += e.position - mouse_;
                mouse_ = e.position;
            }
            // Ignores buttons outside 0 to 2 and repeats of the state the button is already in.
            if (e.button >= 0 && e.button < 3 && mouseHeld_[e.button] != down) {
                mouseHeld_[e.button] = down;
                (down ? mouseDown_ : mouseUp_)[e.button] = true;
                // Lets GetKey read mouse buttons too; button 2 becomes Mouse0 + 2, which needs the
                // mouse codes to be consecutive.
                SetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + e.button), down);
                if (mouseAsTouch && e.button == 0) {
                    if (down) FingerDown(mouseTouchId, e.position);
                    else FingerUp(mouseTouchId, e.position, TouchPhase::Ended);
                }
            }
            break;
        }
        case InputEventType::MouseWheel: scroll_ += e.position; break;
        case InputEventType::TouchDown: FingerDown(e.fingerId, e.position); break;
        case InputEventType::TouchMove: FingerMove(e.fingerId, e.position); break;
        case InputEventType::TouchUp: FingerUp(e.fingerId, e.position, TouchPhase::Ended); break;
        case InputEventType::TouchCancel: FingerUp(e.fingerId, e.position, TouchPhase::Canceled); break;
        case InputEventType::Text: text_ += e.text; break;
        case InputEventType::FocusLost: ReleaseEverything(); break;
        // BeginFrame does not clear this, so a request to quit stays visible in later frames.
        case InputEventType::Quit: quit_ = true; break;
    }
}

// Opposite keys cancel out to 0, while holding both the main and the alternative key for one
// direction still gives 1.
float InputState::AxisTarget(const InputAxis& a) const {
    float t = 0;
    if (GetKey(a.positive) || GetKey(a.altPositive)) t += 1;
    if (GetKey(a.negative) || GetKey(a.altNegative)) t -= 1;
    return t;
}

// Must follow the frame's events, since it reads the held keys and the summed mouse movement. With
// sensitivity 3 and dt 0.1, a key axis at 0.5 whose opposite key is now held snaps to 0 and then
// moves to -0.3.
void InputState::FinishFrame(float dt) {
    for (InputAxis& a : axes_) {
        switch (a.source) {
            // The continue goes on to the next axis and so skips the smoothing below. There is no
            // dt in the product because the delta already covers one frame.
            case AxisSource::MouseX: a.raw = a.value = mouseDelta_.x * a.sensitivity; continue;
            case AxisSource::MouseY: a.raw = a.value = mouseDelta_.y * a.sensitivity; continue;
            case AxisSource::MouseWheel: a.raw = a.value = scroll_.y * a.sensitivity; continue;
            case AxisSource::Keys: break;
        }
        float target = AxisTarget(a);
        a.raw = target;
        if (target != 0) {
            // Reversing direction starts from the middle instead of gliding through it.
            if (a.snap && a.value != 0 && (a.value > 0) != (target > 0)) a.value = 0;
            a.value = Mathf::MoveTowards(a.value, target, a.sensitivity * dt);
        } else {
            a.value = Mathf::MoveTowards(a.value, 0, a.gravity * dt);
        }
    }
}

float InputState::GetAxis(std::string_view name, bool* known) const {
    for (const InputAxis& a : axes_)
        if (a.name == name) {
            if (known) *known = true;
            // With a dead zone of 0.001 a value of 0.0005 reads 0; with 0 nothing is cut off.
            // GetAxisRaw applies no dead zone.
            return std::fabs(a.value) < a.dead ? 0.0f : a.value;
        }
    if (known) *known = false;
    return 0;
}

float InputState::GetAxisRaw(std::string_view name, bool* known) const {
    for (const InputAxis& a : axes_)
        if (a.name == name) {
            if (known) *known = true;
            return a.raw;
        }
    if (known) *known = false;
    return 0;
}

// Held keys are left alone, so an axis whose key is still down starts climbing from 0 again at the
// next FinishFrame.
void InputState::ResetInputAxes() {
    for (InputAxis& a : axes_) a.value = a.raw = 0;
}

std::vector<Pointer> InputState::pointers() const {
    std::vector<Pointer> out;
    for (const Touch& t : touches_) {
        if (mouseAsTouch && t.fingerId == mouseTouchId) continue;  // listed once, as the mouse below
        Pointer p;
        p.id = t.fingerId;
        p.isTouch = true;
        p.position = t.position;
        p.delta = t.deltaPosition;
        p.pressedThisFrame = t.phase == TouchPhase::Began;
        p.releasedThisFrame = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        p.canceled = t.phase == TouchPhase::Canceled;
        p.pressed = !p.releasedThisFrame;
        out.push_back(p);
    }
    // Left out until a first mouse move or button event arrives, so a device with touches alone
    // lists no mouse.
    if (mousePresent_) {
        Pointer p;
        p.id = -1;
        p.position = mouse_;
        p.delta = mouseDelta_;
        // Unlike a touch, a mouse click within one frame reports pressedThisFrame and
        // releasedThisFrame together, with pressed false.
        p.pressed = mouseHeld_[0];
        p.pressedThisFrame = mouseDown_[0];
        p.releasedThisFrame = mouseUp_[0];
        out.push_back(p);
    }
    return out;
}

}  // namespace engine
