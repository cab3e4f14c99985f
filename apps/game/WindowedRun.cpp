#include "apps/game/WindowedRun.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/device/Application.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/draw/SdlUiInput.h"
#include "game/controls/MouseCapture.h"
#include "engine/ui/draw/UiImGuiRenderer.h"

namespace app {

std::unique_ptr<WindowedRun> WindowedRun::Open(const AppOptions& options, std::string& error) {
    std::unique_ptr<WindowedRun> run(new WindowedRun(options));
    engine::WindowOptions w;
    w.title = "Pocket Arena";
    w.width = options.width;
    w.height = options.height;
    // A screenshot run wants every frame as fast as the GPU goes.
    w.vsync = options.screenshotPath.empty();
    run->window_ = engine::Window::Open(w, error);
    if (!run->window_) return nullptr;
    return run;
}

WindowedRun::WindowedRun(const AppOptions& options) : options_(options) {}

WindowedRun::~WindowedRun() {
    if (world_) SDL_DelEventWatch(&WindowedRun::OnSdlEvent, this);
}

void WindowedRun::Attach(engine::World& world) {
    engine::WorldScope scope(world);
    auto& input = world.AddSystem<engine::InputSystem>();
    input.AddSource<engine::SdlInputSource>(window_->handle());
    // On a desktop the mouse stands in for a finger, so touch controls can be tried.
    input.state().mouseAsTouch = !engine::Application::isMobilePlatform();
    render_ = &world.AddSystem<engine::RenderSystem>(window_.get());
    world.AddSystem<engine::AudioSystem>(true);
    if (!render_->ready()) std::fprintf(stderr, "game: the renderer failed: %s\n", render_->error().c_str());
    else AttachCanvas(world);
}

void WindowedRun::AttachCanvas(engine::World& world) {
    canvas_ = std::make_unique<engine::UiImGuiRenderer>();
    std::string error;
    if (!canvas_->Init(world.options().assetRoot, error)) {
        std::fprintf(stderr, "game: the interface cannot be drawn: %s\n", error.c_str());
        canvas_.reset();
        return;
    }
    world_ = &world;
    keyboardHost_ = std::make_unique<engine::SdlKeyboardHost>();
    engine::UiEventSystem::Of(world).SetKeyboardHost(keyboardHost_.get());
    // Seen as SDL queues them, before the input source drains the queue, so both get every event.
    SDL_AddEventWatch(&WindowedRun::OnSdlEvent, this);
    render_->overlay = [this](int w, int h) {
        engine::UiEventSystem::Of(*world_).SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
        canvas_->Render(*world_, {static_cast<float>(w), static_cast<float>(h)}, SDL_GetTicks() / 1000.0f);
    };
}

int WindowedRun::OnSdlEvent(void* self, SDL_Event* event) {
    auto* run = static_cast<WindowedRun*>(self);
    // A captured mouse looks and shoots; its hidden cursor presses no widgets.
    const bool mouseEvent = event->type == SDL_MOUSEBUTTONDOWN || event->type == SDL_MOUSEBUTTONUP ||
                            event->type == SDL_MOUSEMOTION || event->type == SDL_MOUSEWHEEL;
    if (mouseEvent && game::MouseCapture::captured.in(*run->world_)) return 0;
    int w = 0, h = 0;
    SDL_GetWindowSize(run->window_->handle(), &w, &h);
    engine::SdlUiInput::Feed(*event, engine::UiEventSystem::Of(*run->world_), w, h);
    return 0;
}

float WindowedRun::NextFrameTime() {
    auto now = std::chrono::steady_clock::now();
    float dt = started_ ? std::chrono::duration<float>(now - last_).count() : 1.0f / 60;
    started_ = true;
    last_ = now;
    return std::clamp(dt, 0.0001f, 0.1f);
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
