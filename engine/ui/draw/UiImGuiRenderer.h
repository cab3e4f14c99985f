// Puts the canvases of a world on the screen through Dear ImGui's OpenGL 3 backend: owns an
// ImGui context with the canvas fonts, builds the frame's draw list and renders it. Call
// Render after the 3-D view and before the window's buffer swap, with the GL context current.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Vector2.h"
#include "engine/ui/draw/SpriteTextures.h"
#include "engine/ui/draw/UiFonts.h"

struct ImGuiContext;

namespace engine {

class World;

class UiImGuiRenderer {
public:
    UiImGuiRenderer() = default;
    ~UiImGuiRenderer();
    UiImGuiRenderer(const UiImGuiRenderer&) = delete;
    UiImGuiRenderer& operator=(const UiImGuiRenderer&) = delete;

    // False (and `error`) when fonts or the GL objects cannot be made.
    bool Init(const std::string& assetRoot, std::string& error, const char* glslVersion = "#version 330 core");
    void Render(World& world, Vector2 displaySize, float time);
    void Shutdown();
    const UiFonts& fonts() const { return fonts_; }

private:
    ImGuiContext* context_ = nullptr;
    UiFonts fonts_;
    std::unique_ptr<SpriteTextures> sprites_;
    bool backend_ = false;
};

}  // namespace engine
