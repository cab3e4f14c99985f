/*
 * Registers a gun's data fields and supplies the level 0 figures that its getters read.
 */
#include "game/data/GunInfo.h"

#include "engine/core/Component.h"  // type registration

#include "game/data/ShopItem.h"

namespace game {

ENGINE_REGISTER(GunInfo) {
    t.Field("price", &GunInfo::price).Range(0, 100000000);
    t.Field("isFreeItem", &GunInfo::isFreeItem);
    t.Field("gunId", &GunInfo::gunId);
    t.Field("bulletType", &GunInfo::bulletType);
    t.Field("gunIcon", &GunInfo::gunIcon);
    t.Field("gunParams", &GunInfo::gunParams);
    t.Field("errorDelta", &GunInfo::errorDelta);
    t.Field("gunTitle", &GunInfo::gunTitle);
}

const GunParams& GunInfo::Level0() const {
    // Static because the result is returned by reference and must outlive the call; all records
    // without levels share it.
    static const GunParams none;
    return gunParams.empty() ? none : gunParams.front();
}

}  // namespace game
