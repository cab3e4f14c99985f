/*
 * Keeps one text label filled with the guns our character owns and lets the number keys switch
 * between them. The label and the picking both go through the same filtering of the gun manager's
 * slots, so the number shown on a line is the key that selects it. Nothing but the next refresh
 * time is kept between frames: the list is made anew for each redraw and each pick.
 */
#include "game/ui/match/WeaponPickerWidget.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/character/CharacterMotor.h"
#include "game/match/GameController.h"
#include "game/weapons/PlayerWeaponManager.h"

namespace game {

ENGINE_REGISTER(WeaponPickerWidget) {
    t.Field("list", &WeaponPickerWidget::list);
    t.Field("refreshInterval", &WeaponPickerWidget::refreshInterval).Range(0, 10);
}

std::vector<WeaponPickerWidget::Entry> WeaponPickerWidget::Entries(const PlayerWeaponManager& weapons) {
    std::vector<Entry> out;
    for (int i = 0; i < weapons.GunCount(); ++i) {
        BaseWeaponScript* gun = weapons.BoughtWeapons[static_cast<std::size_t>(i)].get();
        // Skipped slots still advance i, so index remains the slot in BoughtWeapons. With only
        // slots 0 and 2 owned, entry 1 carries index 2.
        if (!gun || !PlayerWeaponManager::Owned(gun)) continue;
        const GunInfo* info = gun->gunInfo();
        out.push_back({gun->gunId(), info && !info->gunTitle.empty() ? info->gunTitle : gun->gunId(), i});
    }
    return out;
}

CharacterMotor* WeaponPickerWidget::OurPlayer() const {
    GameController* gc = GameController::instance;
    return gc ? gc->OurPlayer.get() : nullptr;
}

bool WeaponPickerWidget::Pick(int entry) {
    CharacterMotor* me = OurPlayer();
    PlayerWeaponManager* weapons = me ? me->playerWeaponManager() : nullptr;
    if (!weapons) return false;
    const std::vector<Entry> entries = Entries(*weapons);
    // The range is checked against the guns owned at this moment, not against the label, which may
    // be up to refreshInterval old.
    if (entry < 0 || entry >= static_cast<int>(entries.size())) return false;
    me->SelectWeapon(entries[static_cast<std::size_t>(entry)].index);
    return true;
}

void WeaponPickerWidget::Update() {
    if (!GameController::isMobile.get())
        for (int k = 0; k < 9; ++k)
            if (engine::Input::GetKeyDown(static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha1) + k))) Pick(k);
    // Keys are read above this line, so picking works without a label and between refreshes.
    if (!list || engine::Time::time() < nextRefresh_) return;
    nextRefresh_ = engine::Time::time() + refreshInterval;
    CharacterMotor* me = OurPlayer();
    PlayerWeaponManager* weapons = me ? me->playerWeaponManager() : nullptr;
    std::string text;
    if (weapons) {
        const std::vector<Entry> entries = Entries(*weapons);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const bool inHand = weapons->currentWeapon() && entries[i].index == weapons->CurrentWeaponIndex;
            if (!text.empty()) text += "\n";
            text += (inHand ? "<color=#FFE08A>" : "") + std::to_string(i + 1) + "  " + entries[i].title +
                    (inHand ? "</color>" : "");
        }
    }
    // Without a character or its weapons the text is empty, which clears the old list.
    list->text = text;
}

}  // namespace game
