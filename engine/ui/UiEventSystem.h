// The interface canvas of one world: its canvases, the screen size, the queue of pointer,
// text and key input, raycasts against the laid-out canvases, pointer event routing to the
// handler interfaces, the selected widget and the on-screen keyboard.
//
// Connecting a window: call SubmitPointer / SubmitText / SubmitKey / SetScreenSize on
// `UiEventSystem::Of(world)` (it is an IUiInputSink); events submitted before or during the
// world's input phase are handled in that frame's input phase.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/TouchScreenKeyboard.h"

namespace engine {

class Canvas;
class Graphic;
class Selectable;

struct UiRaycastHit {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    explicit operator bool() const { return gameObject != nullptr; }
};

class UiEventSystem final : public WorldSystem, public IUiInputSink {
public:
    // The world's event system, made on first use.
    static UiEventSystem& Of(World& world);

    float dragThreshold = 10;  // pixels a press moves before it becomes a drag

    void SubmitPointer(const PointerEvent& event) override;
    void SubmitText(std::string_view utf8) override;
    void SubmitKey(UiKey key) override;
    void SetScreenSize(Vector2 pixels) override;
    Vector2 screenSize() const { return screenSize_; }

    // Input phase: the overlay of the last frame is cleared, then queued input is handled.
    void OnInput() override;
    void OnSceneUnloading() override;
    // Handles the queued input at once (code that runs outside a frame).
    void ProcessQueue();

    // Lays out every enabled root canvas for the current screen size.
    void LayoutAll();
    // Root canvases, lowest sorting order first (drawing order).
    std::vector<Canvas*> CanvasesInDrawOrder() const;
    // The topmost raycast target under a screen point, or every one, topmost first.
    UiRaycastHit Raycast(Vector2 screenPoint);
    std::vector<UiRaycastHit> RaycastAll(Vector2 screenPoint);
    // Whether a pressed pointer (-1 the mouse) is over a raycast target of a canvas.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    const PointerEventData* pointer(int pointerId) const;

    Selectable* selected() const;
    void SetSelected(Selectable* s);
    void ClearSelection(bool notify = true);

    // The open on-screen keyboard, if any; typed text and keys go to it.
    TouchScreenKeyboard* keyboard() const { return keyboard_.get(); }
    void SetKeyboard(std::shared_ptr<TouchScreenKeyboard> k);
    void ReleaseKeyboard(TouchScreenKeyboard* k);
    void SetKeyboardHost(IOnScreenKeyboardHost* host) { keyboardHost_ = host; }

    void RegisterCanvas(Canvas* c);
    void UnregisterCanvas(Canvas* c);

private:
    struct TextInput { std::string text; };
    using Input = std::variant<PointerEvent, TextInput, UiKey>;

    void Handle(const PointerEvent& e);
    void Down(PointerEventData& d);
    void Move(PointerEventData& d);
    void Up(PointerEventData& d, bool cancel);
    void EnsureLayout();

    std::deque<Input> queue_;
    std::vector<Ref<Canvas>> canvases_;
    std::map<int, PointerEventData> pointers_;
    Ref<Selectable> selected_;
    std::shared_ptr<TouchScreenKeyboard> keyboard_;
    IOnScreenKeyboardHost* keyboardHost_ = nullptr;
    Vector2 screenSize_{1280, 720};
    bool layoutDirty_ = true;
    bool processing_ = false;
};

}  // namespace engine
