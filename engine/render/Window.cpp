/*
 * Opens an SDL window with an OpenGL context and owns both until destruction. Opening runs in a
 * fixed order: video subsystem, window, context, then the GL functions, which are loaded once the
 * context is current. A failure at any step fills in the error text and returns null, and the
 * partly built object releases what it had acquired.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include "engine/render/GlApi.h"

namespace engine {

namespace {
// SDL reads these attributes when it creates the context, so each attempt sets all three again: ES
// 3.0 or core 3.3.
void* TryContext(SDL_Window* w, bool es) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    return SDL_GL_CreateContext(w);
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // Created only after the subsystem started, because the destructor quits it; from here on an
    // early return cleans up by itself.
    std::unique_ptr<Window> win(new Window());
    // The buffer formats have to be set before the window is created, since they help choose its
    // pixel format.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (o.resizable ? SDL_WINDOW_RESIZABLE : 0);
    win->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!win->window_) {
        error = std::string("window not created: ") + SDL_GetError();
        return nullptr;
    }
#if defined(__ANDROID__) || defined(__APPLE__) && TARGET_OS_IPHONE
    const bool preferEs = true;
#else
    const bool preferEs = o.gles;
#endif
    win->context_ = TryContext(win->window_, preferEs);
    // The flag follows the attempt, so after a fallback it describes the context in use.
    win->gl_->es = preferEs;
    // An ES context asked for by name is not swapped for a desktop one: a run that must prove
    // the phones' path fails instead of passing on the other.
    if (!win->context_ && !o.gles) {
        win->context_ = TryContext(win->window_, !preferEs);
        win->gl_->es = !preferEs;
    }
    if (!win->context_ && o.gles) {
        error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    if (!win->context_) {
        error = std::string("no OpenGL 3.3 or ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(win->window_, win->context_);
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    const char* missing = nullptr;
    if (!win->gl_->Load(&missing)) {
        error = std::string("the OpenGL driver lacks ") + (missing ? missing : "a function");
        return nullptr;
    }
    const GLubyte* name = win->gl_->GetString(GL_RENDERER);
    win->renderer_ = name ? reinterpret_cast<const char*>(name) : "unknown";
    return win;
}

Window::Window() : gl_(std::make_unique<GlApi>()) {}

// The context goes before its window and the subsystem last; the null checks serve an opening that
// stopped halfway.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::isEs() const { return gl_->es; }

void Window::DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }
void Window::Swap() { SDL_GL_SwapWindow(window_); }

void Window::SetKeepAwake(bool on) {
    // The field starts at -1, which equals neither 0 nor 1, so the first call reaches SDL
    // whichever value it brings.
    if (keepAwake_ == int(on)) return;
    keepAwake_ = on;
    if (on) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

}  // namespace engine
