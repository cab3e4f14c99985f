/*
 * Registers the look fields by name. `ArmorIndex` is the one held as an int; the others are
 * strings, including `SelectedSkinIndex` and `ShoesIndex`.
 */
#include "game/data/PlayerConfigData.h"

#include "engine/core/Component.h"  // type registration

namespace game {

ENGINE_REGISTER(PlayerConfigData) {
    t.Field("SelectedSkinIndex", &PlayerConfigData::SelectedSkinIndex);
    t.Field("HatId", &PlayerConfigData::HatId);
    t.Field("ShoesIndex", &PlayerConfigData::ShoesIndex);
    t.Field("ArmorIndex", &PlayerConfigData::ArmorIndex);
    t.Field("SelectedEyesID", &PlayerConfigData::SelectedEyesID);
    t.Field("SelectedSmileID", &PlayerConfigData::SelectedSmileID);
}

}  // namespace game
