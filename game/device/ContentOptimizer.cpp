/*
 * Lightens or removes its object once at start, by the device tier, and notes in Device what was
 * switched off on a weak one.
 */
#include "game/device/ContentOptimizer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "game/device/Device.h"

namespace game {

ENGINE_REGISTER(ContentOptimizer) {
    t.Field("DestroyIfWeakDevice", &ContentOptimizer::DestroyIfWeakDevice);
    t.Field("DestroyIfStrongDevice", &ContentOptimizer::DestroyIfStrongDevice);
}

void ContentOptimizer::Start() {
    if (Device::isWeakDevice()) {
        if (DestroyIfWeakDevice) {
            engine::Destroy(gameObject());
            Device::NoteSwitchedOff("heavyObjects");
        }
        // Runs even when the object was just passed to Destroy, so it relies on the object staying
        // usable until Start returns.
        for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
            r->receiveShadows = false;
            r->shadowCastingMode = engine::ShadowCastingMode::Off;
        }
        Device::NoteSwitchedOff("shadows");
    } else if (DestroyIfStrongDevice) {
        engine::Destroy(gameObject());
    }
}

}  // namespace game
