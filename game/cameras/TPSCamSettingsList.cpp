/*
 * Registers the list by name; TPSCamera copies its records.
 */
#include "game/cameras/TPSCamSettingsList.h"

namespace game {

ENGINE_REGISTER(TPSCamSettingsList) { t.Field("camSettingsList", &TPSCamSettingsList::camSettingsList); }

}  // namespace game
