/*
 * Puts each amount published on JetPack::FuelShown straight onto a vertically filled image, so the
 * gauge needs no per-frame update; Awake sets the fill mode itself, whatever the image was set up
 * with.
 */
#include "game/ui/match/JetpackFuelGauge.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/character/JetPack.h"

namespace game {

ENGINE_REGISTER(JetpackFuelGauge) { t.Field("fill", &JetpackFuelGauge::fill); }

void JetpackFuelGauge::Awake() {
    if (!fill) fill = GetComponent<engine::Image>();
    if (fill) {
        fill->type = engine::ImageType::Filled;
        fill->fillMethod = engine::FillMethod::Vertical;
        fill->fillOrigin = 0;
    }
    // The image clamps: more than a full tank shows full.
    JetPack::FuelShown->Subscribe(this, [this](float amount) {
        if (fill) fill->SetFillAmount(amount);
    });
}

}  // namespace game
