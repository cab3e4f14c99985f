/*
 * Sets the global shadow and fog switch from the device tier as soon as it is created.
 */
#include "game/device/WeakDeviceLighting.h"

#include "engine/render/RenderSettings.h"
#include "game/device/Device.h"

namespace game {

ENGINE_REGISTER(WeakDeviceLighting) {}

void WeakDeviceLighting::Awake() {
    const bool weak = Device::isWeakDevice();
    // Written in both cases, so a value left by an earlier scene does not carry over.
    engine::RenderSettings::Get().shadowsAndFog = !weak;
    if (weak) {
        Device::NoteSwitchedOff("shadows");
        Device::NoteSwitchedOff("fog");
    }
}

}  // namespace game
