/*
 * Each OnDraw takes the window's size, bends skinned meshes, builds the frame data, renders it,
 * runs the overlay, serves a waiting screenshot or capture, and swaps. Without a window, or after
 * the renderer failed to start, it ends once the frame data is built. The constructor decides
 * which of these paths later frames take.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/platform/device/Screen.h"
#include "engine/platform/device/SystemInfo.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SkinnedMesh.h"
#include "engine/render/Window.h"

namespace engine {

RenderSystem::RenderSystem(Window* window) : window_(window) {
    if (!window_) return;
    gl_ = std::make_unique<GlRenderer>(window_->gl());
    if (!gl_->Init(error_)) {
        ready_ = false;
        Log::Error("renderer: ", error_);
    }
    if (World::Current()) {
        SystemInfo::SetGraphicsDeviceName(window_->rendererName());
        int w = 0, h = 0;
        window_->DrawableSize(w, h);
        Screen::SetSize(w, h);  // projections are right before the first frame too
    }
}

// Defined here because deleting `gl_` needs the complete GlRenderer type, which the header only
// declares.
RenderSystem::~RenderSystem() = default;

void RenderSystem::RequestScreenshot(std::string path) { screenshotPath_ = std::move(path); }

void RenderSystem::OnDraw() {
    // A skipped frame leaves a requested screenshot or capture waiting for a later one.
    if (!drawing) return;
    int w = Screen::width(), h = Screen::height();
    if (window_) {
        window_->DrawableSize(w, h);
        Screen::SetSize(w, h);
        window_->SetKeepAwake(Screen::sleepTimeout() == SleepTimeout::NeverSleep);
        // Catches up when the constructor ran without a current world.
        if (SystemInfo::graphicsDeviceName() != window_->rendererName())
            SystemInfo::SetGraphicsDeviceName(window_->rendererName());
    }
    // Bent meshes first, so culling and batching see this frame's pose; with nothing to draw
    // on, the bending is left out (culling keeps the rest pose's bounds).
    if (window_ && ready_)
        for (SkinnedMesh* sk : RenderRegistry::Get().skinnedMeshes) sk->Skin();
    builder_.Build(frame_);
    // A screenshot request fails here at once and is cleared, so the error is logged once, not
    // every frame.
    if (!window_ || !ready_) {
        if (!screenshotPath_.empty()) {
            screenshotError_ = window_ ? "the renderer is not working: " + error_ : "no window to take a screenshot of";
            Log::Error("screenshot ", screenshotPath_, ": ", screenshotError_);
            screenshotPath_.clear();
        }
        return;
    }
    gl_->Render(frame_, w, h);
    if (overlay) overlay(w, h);
    // Read before Swap, since the back buffer's contents are undefined after it.
    if (!screenshotPath_.empty() || capture_) {
        Image img;
        if (!gl_->ReadPixels(w, h, img)) {
            screenshotError_ = "the frame could not be read back";
        } else {
            if (capture_) *capture_ = img;
            if (!screenshotPath_.empty()) {
                screenshotError_.clear();
                if (PngFile::Write(screenshotPath_, img, screenshotError_)) ++screenshotsWritten_;
                else Log::Error("screenshot: ", screenshotError_);
            }
        }
        // Dropped even when reading failed, so the caller's pointer is not used in later frames.
        capture_ = nullptr;
        screenshotPath_.clear();
    }
    window_->Swap();
}

}  // namespace engine
