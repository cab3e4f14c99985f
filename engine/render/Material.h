// How a surface looks: a colour, an optional PNG texture with offset and tiling (per object or
// in world units), colour variation over large surfaces, lit or not.
#pragma once
#include "engine/core/Color.h"
#include "engine/core/Reflection.h"
#include "engine/core/Vector2.h"

namespace engine {

struct Material {
    ENGINE_STRUCT(Material)
    Color color = Color::white();
    AssetRef mainTexture;  // a PNG under assets/; none draws the colour alone
    Vector2 mainTextureOffset{0, 0};
    Vector2 mainTextureScale{1, 1};
    bool lit = true;           // false: colour and texture only, no light or shadow
    bool transparent = false;  // blended by alpha, drawn after opaque surfaces, back to front
    // Texture laid on in world units along the surface's main axis, `mainTextureScale` tiles a
    // metre, so a long wall and a small crate of one material show the same grain.
    bool worldUv = false;
    float variation = 0;  // 0..1: how much large surfaces brighten and darken from place to place

    bool operator==(const Material&) const = default;
};

}  // namespace engine
