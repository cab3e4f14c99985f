/*
 * Draws one of two connected peers into a real window and hands tests the frame as an image. Open
 * builds the window, the two worlds, the viewer's render system and, if asked, the canvas overlay,
 * stopping with an error at the first that fails; Shoot then steps all worlds and captures one
 * frame.
 */
#include "PeerPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/draw/UiImGuiRenderer.h"

namespace gametest {

// Defined here, where the types the header only declares are complete for the unique_ptr members.
PeerPictures::PeerPictures() = default;

// The worlds (and the overlay that draws the canvas) go first, then the canvas, while the
// window's context is still there.
PeerPictures::~PeerPictures() {
    worlds_.reset();
    canvas_.reset();
}

bool PeerPictures::Open(const PictureSetup& setup, std::string& error) {
    setup_ = setup;
    window_ = engine::Window::Open({setup.title, setup.width, setup.height, false, false}, error);
    if (!window_) return false;
    worlds_ = std::make_unique<GameWorlds>();
    ann_ = &worlds_->AddPeer("Ann");
    bob_ = &worlds_->AddPeer("Bob");
    GamePeer& v = viewer();
    render_ = worlds_->In(v, [&] { return &v.world->AddSystem<engine::RenderSystem>(window_.get()); });
    if (!render_->ready()) {
        error = render_->error();
        return false;
    }
    if (!setup.screens) return true;
    canvas_ = std::make_unique<engine::UiImGuiRenderer>();
    if (!canvas_->Init(v.world->options().assetRoot, error)) return false;
    engine::World* world = v.world.get();
    engine::UiImGuiRenderer* canvas = canvas_.get();
    // Holds plain pointers to the world and canvas, so neither may be destroyed while frames are
    // still drawn. The screen size is set before each drawing.
    render_->overlay = [world, canvas](int width, int height) {
        engine::UiEventSystem::Of(*world).SetScreenSize({float(width), float(height)});
        canvas->Render(*world, {float(width), float(height)}, 0);
    };
    return true;
}

engine::Image PeerPictures::Shoot(const std::string& name) {
    engine::Image image;
    render_->CaptureNextFrame(&image);
    worlds_->Step();
    // `image` is local, so the renderer must drop its pointer before this returns.
    render_->CaptureNextFrame(nullptr);
    EXPECT_EQ(image.width, setup_.width) << name;
    const char* keep = std::getenv("GAME_KEEP_SHOTS");
    if (keep && *keep && image.width > 0) {
        std::string err;
        engine::PngFile::Write((std::filesystem::path(keep) / (setup_.title + "_" + name + ".png")).string(), image, err);
    }
    return image;
}

}  // namespace gametest
