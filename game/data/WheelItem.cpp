/*
 * Registers WheelItem's fields; templateRef goes by "template", a reserved word in C++.
 */
#include "game/data/WheelItem.h"

#include "engine/core/Component.h"  // type registration

namespace game {

ENGINE_REGISTER(WheelItem) {
    t.Field("type", &WheelItem::type);
    t.Field("template", &WheelItem::templateRef);
}

}  // namespace game
