/*
 * Sets its object active or inactive once at start by the device tier, and notes the weak case.
 */
#include "game/device/DisableOnWeak.h"

#include "engine/core/GameObject.h"
#include "game/device/Device.h"

namespace game {

ENGINE_REGISTER(DisableOnWeak) {}

void DisableOnWeak::Start() {
    const bool weak = Device::isWeakDevice();
    gameObject()->SetActive(!weak);
    if (weak) Device::NoteSwitchedOff("heavyObjects");
}

}  // namespace game
