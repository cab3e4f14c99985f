/*
 * Forwards static calls to the InputState of the current world, which is looked up again on each
 * call, so nothing is cached when the current world changes. Reads go through Read(), which falls
 * back to one shared blank state when there is no world or no InputSystem. Writes go through
 * state() or System() and do nothing in that case. Axis reads also report names that the state
 * does not know.
 */
#include "engine/input/Input.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/device/Application.h"

namespace engine {

namespace {
InputSystem* System() {
    World* w = World::Current();
    return w ? w->GetSystem<InputSystem>() : nullptr;
}
// The constructor of InputState sets up the built-in axes, so "Horizontal" is a known name here
// too and reads 0 without a warning. Being static, the object also outlives the reference that
// touches() hands out.
const InputState& Empty() {
    static const InputState none;  // never written: the answer of a world with no input
    return none;
}
const InputState& Read() {
    InputSystem* s = System();
    return s ? s->state() : Empty();
}
// Kept per world, so a second world logs the same bad name again. std::less<> lets contains() look
// up a string_view without building a string.
WorldLocal<std::set<std::string, std::less<>>> warnedAxes{};

void WarnUnknownAxis(std::string_view name) {
    // warnedAxes.get() requires a current world, so this test has to come first.
    if (!World::Current()) return;
    auto& warned = warnedAxes.get();
    if (warned.contains(name)) return;
    warned.emplace(name);
    Log::Error("Input axis \"", name, "\" is not set up");
}
}  // namespace

InputState* Input::state() {
    InputSystem* s = System();
    return s ? &s->state() : nullptr;
}

bool Input::GetKey(KeyCode k) { return Read().GetKey(k); }
bool Input::GetKeyDown(KeyCode k) { return Read().GetKeyDown(k); }
bool Input::GetKeyUp(KeyCode k) { return Read().GetKeyUp(k); }
bool Input::anyKey() { return Read().anyKey(); }
bool Input::anyKeyDown() { return Read().anyKeyDown(); }

float Input::GetAxis(std::string_view name) {
    bool known = false;
    float v = Read().GetAxis(name, &known);
    if (!known) WarnUnknownAxis(name);
    return v;
}
float Input::GetAxisRaw(std::string_view name) {
    bool known = false;
    float v = Read().GetAxisRaw(name, &known);
    if (!known) WarnUnknownAxis(name);
    return v;
}
void Input::ResetInputAxes() {
    if (InputState* s = state()) s->ResetInputAxes();
}

bool Input::GetMouseButton(int b) { return Read().GetMouseButton(b); }
bool Input::GetMouseButtonDown(int b) { return Read().GetMouseButtonDown(b); }
bool Input::GetMouseButtonUp(int b) { return Read().GetMouseButtonUp(b); }
Vector3 Input::mousePosition() {
    Vector2 p = Read().mousePosition();
    return {p.x, p.y, 0};
}
Vector2 Input::mouseScrollDelta() { return Read().mouseScrollDelta(); }
bool Input::mousePresent() { return Read().mousePresent(); }

int Input::touchCount() { return Read().touchCount(); }
Touch Input::GetTouch(int index) {
    const auto& t = Read().touches();
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Touch none;
        none.fingerId = -1;
        none.phase = TouchPhase::Ended;
        return none;
    }
    return t[static_cast<std::size_t>(index)];
}
const std::vector<Touch>& Input::touches() { return Read().touches(); }
// On a desktop this turns true while the mouse stands in for a finger.
bool Input::touchSupported() { return Application::isMobilePlatform() || Read().mouseAsTouch; }

std::string Input::inputString() { return Read().inputString(); }
void Input::SetTextInputActive(bool active) {
    if (InputSystem* s = System()) s->SetTextInputActive(active);
}

std::vector<Pointer> Input::pointers() { return Read().pointers(); }
bool Input::mouseAsTouch() { return Read().mouseAsTouch; }
void Input::SetMouseAsTouch(bool on) {
    if (InputState* s = state()) s->mouseAsTouch = on;
}
bool Input::quitRequested() { return Read().quitRequested(); }

}  // namespace engine
