/*
 * Follows the vehicle our player rides by polling, and fills the panel only when that vehicle
 * changes. Between changes the hit points arrive through Vehicle::HitPointsChanged, filtered down
 * to the vehicle held in car_. Both paths end in UpdateView, which keeps the fraction and draws
 * the bar.
 */
#include "game/ui/match/HUDInfo.h"

#include <algorithm>
#include <cctype>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/character/CharacterReads.h"
#include "game/localization/LocalizatioManager.h"
#include "game/ui/match/OurPlayer.h"
#include "game/ui/match/RectWidth.h"
#include "game/vehicles/Vehicle.h"

namespace game {

namespace {
void SetOn(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

ENGINE_REGISTER(HUDInfo) {
    t.Field("item_name", &HUDInfo::item_name);
    t.Field("armorCountImage", &HUDInfo::armorCountImage);
    t.Field("view", &HUDInfo::view);
}

Vehicle* HUDInfo::car() const { return car_.get(); }

void HUDInfo::Start() {
    Vehicle::HitPointsChanged->Subscribe(this, [this](Vehicle* v) {
        if (v && v == car_.get()) UpdateView(v->hp(), v->maxHP);
    });
    Show(false);
}

// Follows our player into and out of his vehicle.
void HUDInfo::Update() {
    CharacterMotor* me = OurPlayer();
    // A crashed vehicle counts as none, so the panel goes away even while our player still sits in
    // it.
    Vehicle* ride = character::IsInVehicle(me) && character::VehicleOf(me) && !character::VehicleOf(me)->crashed ? character::VehicleOf(me) : nullptr;
    if (ride == car_.get()) return;
    car_ = ride;
    Show(ride != nullptr);
    if (!ride) return;
    // The kind's name in the player's language, where the tables have it.
    std::string key = "vehicle_" + ride->carName;
    // The key is lower case: a carName of Tank gives vehicle_tank. The unsigned char parameter
    // keeps tolower defined for bytes above 127.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    SetName(LocalizatioManager::HasKey(key) ? LocalizatioManager::GetStringByKey(key) : ride->carName);
    UpdateView(ride->hp(), ride->maxHP);
}

void HUDInfo::UpdateView(float curHP, float maxHP) {
    // A maximum of zero or less gives an empty bar instead of a division by zero.
    const float k = maxHP > 0 ? std::clamp(curHP / maxHP, 0.0f, 1.0f) : 0.0f;
    fraction_ = k;
    engine::Image* img = armorCountImage.get();
    if (!img) return;
    if (auto* r = img->GetComponent<engine::RectTransform>()) {
        const float w = WidthOf(r);
        // Full sits at 0 and empty one whole width to the left: 200 wide at a quarter, x is 50 -
        // 200 = -150.
        r->anchoredPosition.x = k * w - w;
    }
    img->color = k < 0.25f ? engine::Color(0.9f, 0, 0, 1) : k < 0.5f ? engine::Color(0.9f, 0.6f, 0, 1)
                                                                     : engine::Color(0.1f, 0.9f, 0, 1);
}

void HUDInfo::SetName(const std::string& name) {
    if (item_name) item_name->text = engine::EscapeRichText(name);
}

void HUDInfo::Show(bool show) { SetOn(view ? view.get() : gameObject(), show); }

}  // namespace game
