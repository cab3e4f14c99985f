// How a surface looks: a colour, an optional PNG texture with offset and tiling, lit or not.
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

    bool operator==(const Material&) const = default;
};

}  // namespace engine
