// The weapon picker of the match screen: the guns our character owns, in the order of its gun
// list, the one in hand marked; picking one switches to it by its index in the full list (the
// index every peer knows the gun by). On a desktop the number keys pick.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

namespace game {

class CharacterMotor;
class PlayerWeaponManager;

class WeaponPickerWidget : public engine::Behaviour {
    ENGINE_COMPONENT(WeaponPickerWidget, engine::Behaviour)

    struct Entry {
        std::string gunId;
        std::string title;
        int index = 0;  // in the character's full gun list
    };

    engine::Ref<engine::Text> list;
    float refreshInterval = 0.25f;

    // The owned guns only, in list order.
    static std::vector<Entry> Entries(const PlayerWeaponManager& weapons);
    // Switches our character to entry `entry` of the list shown; false when there is none.
    bool Pick(int entry);

    void Update() override;

private:
    CharacterMotor* OurPlayer() const;
    float nextRefresh_ = 0;
};

}  // namespace game
