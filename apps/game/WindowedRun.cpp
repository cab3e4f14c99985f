#include "apps/game/WindowedRun.h"

#include <algorithm>
#include <cstdio>

#include <SDL.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/device/Application.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UiEventSystem.h"
#include "apps/game/MouseCapture.h"
#include "engine/ui/draw/UiImGuiRenderer.h"
#include "engine/ui/input/UiInputBridge.h"
#include "game/controls/CanvasInputFeed.h"

namespace app {

namespace {
// The window's events and, right after them, the mouse capture's rewrite of them: one source,
// so the canvas sees a frame's events as the input state does.
class WindowInput final : public engine::InputSource {
public:
    explicit WindowInput(SDL_Window* window)
        : sdl_(std::make_unique<engine::SdlInputSource>(window)), capture_(MakeMouseCaptureSource()) {}
    void Poll(std::int64_t frame, std::vector<engine::InputEvent>& out) override {
        sdl_->Poll(frame, out);
        capture_->Poll(frame, out);
    }
    void SetTextInputActive(bool active) override { sdl_->SetTextInputActive(active); }

private:
    std::unique_ptr<engine::InputSource> sdl_, capture_;
};
}  // namespace

std::unique_ptr<WindowedRun> WindowedRun::Open(const AppOptions& options, int maxFps, std::string& error) {
    std::unique_ptr<WindowedRun> run(new WindowedRun(options, maxFps));
    engine::WindowOptions w;
    w.title = "Pocket Arena";
    w.width = options.width;
    w.height = options.height;
    // A screenshot run wants every frame as fast as the GPU goes.
    w.vsync = options.screenshotPath.empty();
    w.gles = options.gles;
    run->window_ = engine::Window::Open(w, error);
    if (!run->window_) return nullptr;
    return run;
}

WindowedRun::WindowedRun(const AppOptions& options, int maxFps)
    : options_(options), limiter_(maxFps, engine::FrameLimiter::SteadyClock()) {}

WindowedRun::~WindowedRun() = default;

void WindowedRun::Attach(engine::World& world) {
    engine::WorldScope scope(world);
    auto& input = world.AddSystem<engine::InputSystem>();
    // The canvas gets the input layer's events: the same pointer ids and drawable pixels as
    // Input::touches(), so a widget's pointer id finds its touch.
    game::CanvasInputFeed::AttachFeed(world, std::make_unique<WindowInput>(window_->handle()));
    // On a desktop the mouse stands in for a finger, so touch controls can be tried.
    input.state().mouseAsTouch = !engine::Application::isMobilePlatform();
    render_ = &world.AddSystem<engine::RenderSystem>(window_.get());
    world.AddSystem<engine::AudioSystem>(true);
    if (!render_->ready()) std::fprintf(stderr, "game: the renderer failed: %s\n", render_->error().c_str());
    else if (!options_.noInterface) AttachCanvas(world);
}

void WindowedRun::AttachCanvas(engine::World& world) {
    canvas_ = std::make_unique<engine::UiImGuiRenderer>();
    std::string error;
    if (!canvas_->Init(world.options().assetRoot, error, window_->isEs() ? "#version 300 es" : "#version 330 core")) {
        std::fprintf(stderr, "game: the interface cannot be drawn: %s\n", error.c_str());
        canvas_.reset();
        return;
    }
    world_ = &world;
    keyboardHost_ = std::make_unique<engine::InputSystemKeyboardHost>(world.AddSystem<engine::InputSystem>());
    engine::UiEventSystem::Of(world).SetKeyboardHost(keyboardHost_.get());
    render_->overlay = [this](int w, int h) {
        engine::UiEventSystem::Of(*world_).SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
        // The world's clock, so a fixed-step picture shows the same blink phase every run.
        canvas_->Render(*world_, {static_cast<float>(w), static_cast<float>(h)},
                        static_cast<float>(world_->clock().realtimeSinceStartup));
    };
}

float WindowedRun::NextFrameTime() {
    // Without focus the frame cap paces the frames, not the display: some systems hold the swap
    // of a window nobody looks at for seconds.
    const bool focused = (SDL_GetWindowFlags(window_->handle()) & SDL_WINDOW_INPUT_FOCUS) != 0;
    if (options_.screenshotPath.empty() && focused != vsyncOn_) {
        vsyncOn_ = focused;
        SDL_GL_SetSwapInterval(focused ? 1 : 0);
    }
    limiter_.Wait();
    auto now = std::chrono::steady_clock::now();
    float dt = started_ ? std::chrono::duration<float>(now - last_).count() : 1.0f / 60;
    started_ = true;
    last_ = now;
    return dt;
}

void WindowedRun::DrawNextStep(bool draw) {
    if (render_) render_->drawing = draw;
}

void WindowedRun::BeforeFrame(long frame) {
    // Frame N of --frames N is the last one stepped: frame index N - 1.
    if (!options_.screenshotPath.empty() && options_.frames && frame + 1 == *options_.frames)
        render_->RequestScreenshot(options_.screenshotPath);
}

bool WindowedRun::AfterFrame(engine::World& world) {
    engine::WorldScope scope(world);
    return !engine::Input::quitRequested();
}

int WindowedRun::Finish() {
    if (options_.screenshotPath.empty()) return 0;
    if (render_ && render_->screenshotsWritten() > 0) return 0;
    std::fprintf(stderr, "game: screenshot not written: %s\n",
                 render_ && !render_->screenshotError().empty() ? render_->screenshotError().c_str() : "no frame drawn");
    return 1;
}

void AttachHeadless(engine::World& world) {
    engine::WorldScope scope(world);
    world.AddSystem<engine::InputSystem>();
    world.AddSystem<engine::RenderSystem>(nullptr);
    world.AddSystem<engine::AudioSystem>(false);
}

}  // namespace app
