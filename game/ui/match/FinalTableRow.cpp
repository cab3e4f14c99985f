/*
 * Binds the row's labels, icon and highlight colour to their field names, so a row template can
 * supply them; the row itself runs no logic.
 */
#include "game/ui/match/FinalTableRow.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

ENGINE_REGISTER(FinalTableRow) {
    t.Field("orderLabel", &FinalTableRow::orderLabel);
    t.Field("nameLabel", &FinalTableRow::nameLabel);
    t.Field("fragsLabel", &FinalTableRow::fragsLabel);
    t.Field("rewardLabel", &FinalTableRow::rewardLabel);
    t.Field("icon", &FinalTableRow::icon);
    t.Field("highlightColor", &FinalTableRow::highlightColor);
}

}  // namespace game
