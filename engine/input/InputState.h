// The input of one world for one frame: keys, mouse, touches, typed text and axes, built
// from raw events. A frame is BeginFrame, the frame's events, then FinishFrame.
#pragma once
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/InputAxis.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Touch.h"

namespace engine {

// A finger or the mouse, merged for widgets that only care about pressing and dragging.
struct Pointer {
    int id = 0;  // the finger id for touches; -1 for the left mouse button
    bool isTouch = false;
    Vector2 position;
    Vector2 delta;
    bool pressed = false;           // held down this frame
    bool pressedThisFrame = false;  // went down this frame
    bool releasedThisFrame = false; // came up (or was cancelled) this frame
    bool canceled = false;
};

class InputState {
public:
    InputState();

    // A left-button mouse drag also shows up as touch `mouseTouchId` (desktop stand-in for a finger).
    bool mouseAsTouch = false;
    int mouseTouchId = 0;

    void BeginFrame(double now);
    void Apply(const InputEvent& e);
    void FinishFrame(float deltaTime);

    bool GetKey(KeyCode k) const { return Bit(held_, k); }
    bool GetKeyDown(KeyCode k) const { return Bit(down_, k); }
    bool GetKeyUp(KeyCode k) const { return Bit(up_, k); }
    bool anyKey() const { return held_.any(); }
    bool anyKeyDown() const { return down_.any(); }

    bool GetMouseButton(int b) const { return b >= 0 && b < 3 && mouseHeld_[b]; }
    bool GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseDown_[b]; }
    bool GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseUp_[b]; }
    Vector2 mousePosition() const { return mouse_; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    Vector2 mouseScrollDelta() const { return scroll_; }
    bool mousePresent() const { return mousePresent_; }

    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }

    const std::string& inputString() const { return text_; }
    bool quitRequested() const { return quit_; }

    // Unknown axis names read as 0 and set `known` false.
    float GetAxis(std::string_view name, bool* known = nullptr) const;
    float GetAxisRaw(std::string_view name, bool* known = nullptr) const;
    std::vector<InputAxis>& axes() { return axes_; }
    void ResetInputAxes();

    std::vector<Pointer> pointers() const;

private:
    static bool Bit(const std::bitset<KeyCodeCount>& b, KeyCode k) {
        int i = static_cast<int>(k);
        return i > 0 && i < KeyCodeCount && b[static_cast<std::size_t>(i)];
    }
    void SetKey(KeyCode k, bool down);
    Touch* FindTouch(int fingerId);
    void FingerDown(int fingerId, Vector2 p);
    void FingerMove(int fingerId, Vector2 p);
    void FingerUp(int fingerId, Vector2 p, TouchPhase endPhase);
    void ReleaseEverything();
    float AxisTarget(const InputAxis& a) const;

    std::bitset<KeyCodeCount> held_, down_, up_;
    bool mouseHeld_[3] = {}, mouseDown_[3] = {}, mouseUp_[3] = {};
    Vector2 mouse_, mouseDelta_, scroll_;
    bool mousePresent_ = false;

    std::vector<Touch> touches_;
    struct PendingEnd {
        int fingerId;
        Vector2 position;
        TouchPhase phase;
    };
    std::vector<PendingEnd> pendingEnds_;  // fingers lifted in the frame they went down
    std::vector<double> touchChanged_;     // time of the last change, parallel to touches_
    struct LastTap {
        Vector2 position;
        double time = -1;
        int count = 0;
    } lastTap_;

    std::string text_;
    bool quit_ = false;
    double now_ = 0;
    std::vector<InputAxis> axes_;
};

}  // namespace engine
