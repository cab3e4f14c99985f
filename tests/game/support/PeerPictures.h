// Picture tests of two peers under Xvfb: Ann and Bob of the real game on one service, and a
// window that draws one of them (the viewer), with that peer's screens over the scene when
// asked. Call Open after RUN_UNDER_XVFB; the worlds go before the window's context.
#pragma once
#include <memory>
#include <string>

#include "GameWorlds.h"
#include "engine/render/PngFile.h"

namespace engine {
class RenderSystem;
class UiImGuiRenderer;
class Window;
}  // namespace engine

namespace gametest {

struct PictureSetup {
    std::string title;        // the window's, and the prefix of kept shots ("<title>_<name>.png")
    int width = 640, height = 480;
    bool annViews = false;    // Ann's world is drawn; else Bob's
    bool screens = false;     // the viewer's canvas (HUD, windows) is drawn over the scene
};

class PeerPictures {
public:
    PeerPictures();
    ~PeerPictures();
    // False with `error` when the window, the renderer or the canvas cannot be made.
    bool Open(const PictureSetup& setup, std::string& error);

    GameWorlds& w() { return *worlds_; }
    GamePeer& ann() { return *ann_; }
    GamePeer& bob() { return *bob_; }
    GamePeer& viewer() { return setup_.annViews ? *ann_ : *bob_; }
    engine::RenderSystem& render() { return *render_; }

    // Steps every world once, capturing the viewer's frame; kept as $GAME_KEEP_SHOTS/<title>_<name>.png
    // when that is set.
    engine::Image Shoot(const std::string& name);

private:
    PictureSetup setup_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<GameWorlds> worlds_;
    std::unique_ptr<engine::UiImGuiRenderer> canvas_;
    GamePeer* ann_ = nullptr;
    GamePeer* bob_ = nullptr;
    engine::RenderSystem* render_ = nullptr;
};

}  // namespace gametest
