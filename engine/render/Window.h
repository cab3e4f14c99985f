// The game's SDL window with its OpenGL context: 3.3 core on desktops, ES 3.0 where that is
// what the driver offers (phones).
#pragma once
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct GlApi;

struct WindowOptions {
    std::string title = "Game";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool resizable = true;
    // Ask for the OpenGL ES 3.0 context that phones get, also on a desktop, so the ES path of
    // the shaders can be run and looked at there.
    bool gles = false;
};

class Window {
public:
    // Null with `error` when there is no display or no usable GL context.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_; }
    GlApi& gl() { return *gl_; }
    // GL_RENDERER as the driver reports it.
    const std::string& rendererName() const { return renderer_; }
    // True for an OpenGL ES context.
    bool isEs() const;
    void DrawableSize(int& width, int& height) const;
    void Swap();
    void SetKeepAwake(bool on);

private:
    Window();
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GlApi> gl_;
    std::string renderer_;
    int keepAwake_ = -1;
};

}  // namespace engine
