// Walks the laid-out canvases of a world in drawing order and emits Dear ImGui draw-list
// commands: image triangles (with fills and pictures), text runs, input carets, then the
// debug overlay. It only builds the draw list; UiImGuiRenderer puts it on the screen.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

struct ImDrawList;

namespace engine {

class World;
class UiFonts;
struct CanvasNode;

// A sprite as the renderer sees it: the texture (null when it cannot be read) and its size in pixels.
struct SpriteTexture {
    void* texture = nullptr;
    Vector2 size;
};

class CanvasRenderer {
public:
    // `texture` maps a sprite asset id to a texture; null draws images in their colour alone.
    CanvasRenderer(const UiFonts& fonts, std::function<SpriteTexture(const std::string&)> texture, void* whiteTexture)
        : fonts_(fonts), texture_(std::move(texture)), white_(whiteTexture) {}

    void Draw(World& world, ImDrawList& list, float time);

private:
    void DrawNode(const CanvasNode& n, ImDrawList& list, float screenHeight, float time);
    void DrawOverlay(ImDrawList& list);

    const UiFonts& fonts_;
    std::function<SpriteTexture(const std::string&)> texture_;
    void* white_;
};

}  // namespace engine
