// The over-the-shoulder camera's records that a character (defaults) or a weapon (its
// overrides per mode) carries.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/cameras/TPSCamSettings.h"

namespace game {

class TPSCamSettingsList : public engine::Component {
    ENGINE_COMPONENT(TPSCamSettingsList, engine::Component)

    std::vector<TPSCamSettings> camSettingsList;
};

}  // namespace game
