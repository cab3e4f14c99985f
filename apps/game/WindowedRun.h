// The presentation side of the game client: the window, its input and sound, drawing each
// frame, real frame times held to the frame cap, and the screenshot of a given frame. Headless runs get the same
// systems without devices, so game code finds input, cameras and sound state either way.
#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "apps/game/AppOptions.h"
#include "engine/core/FrameLimiter.h"

namespace engine {
class World;
class Window;
class RenderSystem;
class UiImGuiRenderer;
class IOnScreenKeyboardHost;
}  // namespace engine

namespace app {

class WindowedRun {
public:
    // Null with `error` when no window can be opened. `maxFps` caps the frames a second (0: none).
    static std::unique_ptr<WindowedRun> Open(const AppOptions& options, int maxFps, std::string& error);
    ~WindowedRun();

    // Adds the window's input, renderer and sound to the world.
    void Attach(engine::World& world);
    // Waits for the frame cap, then the real seconds since the last frame (FrameSteps splits them).
    float NextFrameTime();
    // Whether the world's next step is drawn (the catch-up steps of a long frame are not).
    void DrawNextStep(bool draw);
    // Only the wait for the cap (fixed-step runs, whose frames have a set length).
    void WaitForCap() { limiter_.Wait(); }
    // Before frame `frame` (counting from 0) is stepped.
    void BeforeFrame(long frame);
    // After a frame; false when the player closed the window.
    bool AfterFrame(engine::World& world);
    // Exit code contribution: 1 when a screenshot was asked for and not written.
    int Finish();

private:
    WindowedRun(const AppOptions& options, int maxFps);
    // The interface canvas: drawn over the 3-D view.
    void AttachCanvas(engine::World& world);
    AppOptions options_;
    engine::FrameLimiter limiter_;
    std::unique_ptr<engine::Window> window_;
    engine::RenderSystem* render_ = nullptr;
    engine::World* world_ = nullptr;
    std::unique_ptr<engine::UiImGuiRenderer> canvas_;
    std::unique_ptr<engine::IOnScreenKeyboardHost> keyboardHost_;
    std::chrono::steady_clock::time_point last_;
    bool started_ = false;
    bool vsyncOn_ = true;
};

// The same systems for a run without window: scripted input, culling only, silent sound.
void AttachHeadless(engine::World& world);

}  // namespace app
