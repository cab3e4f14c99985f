/*
 * Fills the shop's text fields from a GunInfo, leaving out any label that is not assigned.
 */
#include "game/shop/GunPropsWidget.h"

#include <sstream>
#include <string>

#include "engine/ui/Text.h"
#include "game/data/GunInfo.h"

namespace game {

ENGINE_REGISTER(GunPropsWidget) {
    t.Field("gunTitle", &GunPropsWidget::gunTitle);
    t.Field("currentLevel", &GunPropsWidget::currentLevel);
    t.Field("damage", &GunPropsWidget::damage);
    t.Field("firerate", &GunPropsWidget::firerate);
    t.Field("accurancy", &GunPropsWidget::accurancy);
    t.Field("upgPrice", &GunPropsWidget::upgPrice);
}

namespace {
// Stream formatting drops trailing zeros: 12.5 stays "12.5", where std::to_string would give
// "12.500000".
std::string Decimal(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

void GunPropsWidget::SetGun(const GunInfo* gun) {
    // A null gun hides the widget, so a caller can pass its selection on unchecked.
    gameObject()->SetActive(gun != nullptr);
    if (!gun || gun->gunParams.empty()) return;
    if (engine::Text* t = gunTitle.get()) t->text = gun->gunId;
    // Levels count from 0 but are shown from 1: level 2 with a maximum of 5 reads "3/5".
    if (engine::Text* t = currentLevel.get())
        t->text = std::to_string(gun->currentLevel() + 1) + "/" + std::to_string(gun->maxUpgradeLevel());
    if (engine::Text* t = damage.get()) t->text = Decimal(gun->damagePerSec());
    if (engine::Text* t = accurancy.get()) t->text = Decimal(gun->accurancy());
}

}  // namespace game
