// The weapon picker of the match screen: its own button shows the gun in hand and its
// magazine; pressed, it opens a list of the guns our character owns, in the order of its gun
// list, the one in hand marked. Picking one switches to it by its index in the full list (the
// index every peer knows the gun by). The list is built on the first opening and kept, so a gun
// bought later in the same scene is not in it. On a desktop the number keys pick.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldLocal.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class BaseWeaponScript;
class CharacterMotor;
class PlayerWeaponManager;

class WeaponSelectionWidget : public engine::Behaviour {
    ENGINE_COMPONENT(WeaponSelectionWidget, engine::Behaviour)

    static inline engine::WorldLocal<WeaponSelectionWidget*> instance{nullptr};

    // The mark of the gun in hand on its list button.
    static constexpr const char* InHandColour = "#FFE08A";

    struct Entry {
        std::string gunId;
        std::string title;
        int index = 0;  // in the character's full gun list
    };

    engine::Ref<engine::Text> ammoCountLabel;
    engine::Ref<engine::Image> weaponIcon;
    // The gun's name over the icon: guns have no pictures yet, so the name is what reads.
    engine::Ref<engine::Text> weaponTitle;
    engine::Ref<engine::GameObject> scroll;
    engine::Ref<engine::Transform> scollContent;
    engine::Ref<engine::GameObject> weaponSelectionButtonTemplate;
    std::vector<engine::Ref<engine::Button>> btns;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void SetAmmoCount(int count);
    // An empty sprite leaves the icon plain under the gun's name.
    void SetWeaponIcon(const engine::AssetRef& sprite);
    void OnClickMe();
    void ShowMyBtn(bool show);
    void CloseWidget();

    // The owned guns only, in list order.
    static std::vector<Entry> Entries(const PlayerWeaponManager& weapons);
    // The text of list button `entry` (its number key and the gun's name, marked when in hand).
    static std::string ButtonLabel(int entry, const std::string& title, bool inHand);
    // Switches our character to button `entry` of the list (built first if need be); false when there is none.
    bool Pick(int entry);
    // The full-list index each button stands for.
    const std::vector<int>& buttonIndices() const { return indices_; }

private:
    CharacterMotor* OurPlayer() const;
    bool IsOurPlayersGun(const BaseWeaponScript* gun) const;
    void BuildList();
    void MarkInHand();
    void OnGunShown(BaseWeaponScript* gun);
    bool built_ = false;
    std::vector<int> indices_;
    std::vector<std::string> titles_;
};

}  // namespace game
