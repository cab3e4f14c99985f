/*
 * Adds a fixed step to a running offset on every update and writes it to the renderer's material.
 */
#include "game/device/TextureTilingAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace game {

ENGINE_REGISTER(TextureTilingAnimator) {
    t.Field("material", &TextureTilingAnimator::material);
    t.Field("texOffsetSpeed", &TextureTilingAnimator::texOffsetSpeed);
}

void TextureTilingAnimator::Start() {
    if (!material) material = GetComponent<engine::MeshRenderer>();
}

void TextureTilingAnimator::Update() {
    // The offset advances even without a renderer; it is only applied when there is one.
    offset = offset + texOffsetSpeed;
    if (engine::MeshRenderer* r = material.get()) r->material.mainTextureOffset = offset;
}

}  // namespace game
