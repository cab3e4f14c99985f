// Draws the world at the end of each frame (OnDraw). With a window it renders and shows
// the frame; headless it still culls and batches, so visibility and counters are the same.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/FrameData.h"
#include "engine/render/PngFile.h"

namespace engine {

class Window;
class GlRenderer;

class RenderSystem final : public WorldSystem {
public:
    // `window` may be null (headless); it must outlive the system.
    explicit RenderSystem(Window* window = nullptr);
    ~RenderSystem() override;

    // False with the reason when the GPU refused the shaders; the system then draws nothing.
    bool ready() const { return ready_; }
    const std::string& error() const { return error_; }
    bool headless() const { return window_ == nullptr; }

    // Writes the next drawn frame to a PNG file; headless there is nothing to write.
    void RequestScreenshot(std::string path);
    // Result of the last screenshot: empty when it was written.
    const std::string& screenshotError() const { return screenshotError_; }
    int screenshotsWritten() const { return screenshotsWritten_; }
    // The pixels of the next drawn frame, for tests.
    void CaptureNextFrame(Image* target) { capture_ = target; }

    const FrameData& lastFrame() const { return frame_; }

    // Drawn over the 3-D view before the frame is shown, in pixels of that size (the
    // interface canvas); screenshots include it.
    std::function<void(int width, int height)> overlay;
    // Off: the frame's step simulates but draws nothing (a window catching up on game time).
    bool drawing = true;

    void OnDraw() override;

private:
    Window* window_;
    std::unique_ptr<GlRenderer> gl_;
    FrameBuilder builder_;
    FrameData frame_;
    bool ready_ = true;
    std::string error_;
    std::string screenshotPath_;
    std::string screenshotError_;
    int screenshotsWritten_ = 0;
    Image* capture_ = nullptr;
};

}  // namespace engine
