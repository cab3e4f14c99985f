/*
 * Shows the gun in hand with its ammunition and switches guns from a list. WeaponsMatch events
 * feed the icon, title and count, after IsOurPlayersGun has dropped the guns of other characters.
 * OnClickMe and Pick call BuildList, which fills btns, indices_ and titles_ in step: position i in
 * all three stands for the same gun, and MarkInHand relies on it. Number keys go through Pick,
 * which invokes the button's own onClick, so a key and a press take the same path.
 */
#include "game/ui/match/WeaponSelectionWidget.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/character/CharacterReads.h"
#include "game/data/GunInfo.h"
#include "game/data/ShopItem.h"
#include "game/match/GameController.h"
#include "game/weapons/BaseWeaponScript.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "game/weapons/WeaponsMatch.h"

namespace game {

ENGINE_REGISTER(WeaponSelectionWidget) {
    t.Field("ammoCountLabel", &WeaponSelectionWidget::ammoCountLabel);
    t.Field("weaponIcon", &WeaponSelectionWidget::weaponIcon);
    t.Field("weaponTitle", &WeaponSelectionWidget::weaponTitle);
    t.Field("scroll", &WeaponSelectionWidget::scroll);
    t.Field("scollContent", &WeaponSelectionWidget::scollContent);
    t.Field("weaponSelectionButtonTemplate", &WeaponSelectionWidget::weaponSelectionButtonTemplate);
    t.Method("OnClickMe", &WeaponSelectionWidget::OnClickMe);
    t.Method("CloseWidget", &WeaponSelectionWidget::CloseWidget);
}

namespace {
void SetOn(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
// A gun without a GunInfo, or with an empty title in it, is listed by its id.
std::string TitleOf(BaseWeaponScript& gun) {
    const GunInfo* info = gun.gunInfo();
    return info && !info->gunTitle.empty() ? info->gunTitle : gun.gunId();
}
}  // namespace

void WeaponSelectionWidget::Awake() {
    instance = this;
    WeaponsMatch::GunShown->Subscribe(this, [this](BaseWeaponScript* gun) { OnGunShown(gun); });
    WeaponsMatch::AmmoShown->Subscribe(this, [this](BaseWeaponScript* gun) {
        if (IsOurPlayersGun(gun)) SetAmmoCount(std::max(0, gun->ammo()));
    });
}

void WeaponSelectionWidget::OnDestroy() {
    // Another widget may have taken the static pointer since Awake, so it is cleared only while it
    // still points here.
    if (instance.get() == this) instance = nullptr;
}

// The index is the place in BoughtWeapons, not in the result: with slots 0, 1 and 2 and slot 1 not
// owned, the two entries carry indices 0 and 2.
std::vector<WeaponSelectionWidget::Entry> WeaponSelectionWidget::Entries(const PlayerWeaponManager& weapons) {
    std::vector<Entry> out;
    for (int i = 0; i < weapons.GunCount(); ++i) {
        BaseWeaponScript* gun = weapons.BoughtWeapons[static_cast<std::size_t>(i)].get();
        if (!gun || !PlayerWeaponManager::Owned(gun)) continue;
        out.push_back({gun->gunId(), TitleOf(*gun), i});
    }
    return out;
}

// Entries count from 0 and labels from 1, to match the keys: entry 2 is labelled 3.
std::string WeaponSelectionWidget::ButtonLabel(int entry, const std::string& title, bool inHand) {
    const std::string text = std::to_string(entry + 1) + "  " + title;
    return inHand ? std::string("<color=") + InHandColour + ">" + text + "</color>" : text;
}

CharacterMotor* WeaponSelectionWidget::OurPlayer() const {
    GameController* gc = GameController::instance;
    return gc ? gc->OurCharacter() : nullptr;
}

bool WeaponSelectionWidget::IsOurPlayersGun(const BaseWeaponScript* gun) const {
    CharacterMotor* me = OurPlayer();
    return gun && me && character::ViewIdOf(me) == gun->parentViewID();
}

void WeaponSelectionWidget::OnGunShown(BaseWeaponScript* gun) {
    if (!IsOurPlayersGun(gun)) return;
    ShopItem* item = gun->myShopItem();
    // A gun without a shop item gets an empty sprite, which makes SetWeaponIcon bring up the
    // title.
    SetWeaponIcon(item ? item->icon : engine::AssetRef{});
    if (weaponTitle) weaponTitle->text = TitleOf(*gun);
    SetAmmoCount(std::max(0, gun->ammo()));
    MarkInHand();
}

void WeaponSelectionWidget::SetAmmoCount(int count) {
    if (ammoCountLabel) ammoCountLabel->text = std::to_string(count);
}

void WeaponSelectionWidget::SetWeaponIcon(const engine::AssetRef& sprite) {
    if (!weaponIcon) return;
    weaponIcon->sprite = sprite;
    // A picture stands for the gun; without one the name does.
    weaponIcon->color = sprite.empty() ? engine::Color{1, 1, 1, 0} : engine::Color::white();
    if (weaponTitle) SetOn(weaponTitle->gameObject(), sprite.empty());
}

void WeaponSelectionWidget::BuildList() {
    if (built_) return;
    CharacterMotor* me = OurPlayer();
    PlayerWeaponManager* weapons = me ? character::WeaponsOf(me) : nullptr;
    // Without our character there is nothing to list yet; the next opening tries again.
    if (!weapons || !weaponSelectionButtonTemplate) return;
    built_ = true;
    for (const Entry& e : Entries(*weapons)) {
        engine::GameObject* o = engine::Instantiate(weaponSelectionButtonTemplate.get(), scollContent.get());
        if (!o) continue;
        o->SetActive(true);
        o->transform()->SetLocalScale({1, 1, 1});
        auto* button = o->GetComponent<engine::Button>();
        // An object without a Button is left out of all three vectors, which keeps their positions
        // aligned.
        if (!button) continue;
        const int index = e.index;
        // The full-list index is captured by value, but the weapon manager is looked up at the
        // press, so the switch goes to the character we have then, not the one the list was built
        // for.
        button->onClick.AddListener(this, [this, index] {
            if (PlayerWeaponManager* w = character::WeaponsOf(OurPlayer())) w->SelectWeaponById(index);
            SetOn(scroll.get(), false);
            ShowMyBtn(true);
        });
        btns.emplace_back(button);
        indices_.push_back(e.index);
        titles_.push_back(e.title);
    }
    MarkInHand();
}

void WeaponSelectionWidget::MarkInHand() {
    CharacterMotor* me = OurPlayer();
    PlayerWeaponManager* weapons = me ? character::WeaponsOf(me) : nullptr;
    // Entry indices start at 0, so -1 matches none and no button is marked when there is no gun in
    // hand.
    const int inHand = weapons && weapons->currentWeapon() ? weapons->CurrentWeaponIndex : -1;
    for (std::size_t i = 0; i < btns.size(); ++i) {
        engine::Button* b = btns[i].get();
        engine::Text* label = b ? b->GetComponentInChildren<engine::Text>(true) : nullptr;
        if (label) label->text = ButtonLabel(static_cast<int>(i), titles_[i], indices_[i] == inHand);
    }
}

void WeaponSelectionWidget::OnClickMe() {
    BuildList();
    // BuildList returns at once when the list exists, so the mark is brought up to date here.
    MarkInHand();
    SetOn(scroll.get(), true);
    ShowMyBtn(false);
}

void WeaponSelectionWidget::ShowMyBtn(bool show) {
    // Disables only the Image component, not the widget's object, so Update goes on reading the
    // number keys while the list is open.
    if (auto* own = GetComponent<engine::Image>()) own->SetEnabled(show);
    if (weaponIcon) SetOn(weaponIcon->gameObject(), show);
}

void WeaponSelectionWidget::CloseWidget() {
    if (ammoCountLabel) SetOn(ammoCountLabel->gameObject(), true);
    SetOn(scroll.get(), false);
    ShowMyBtn(true);
}

bool WeaponSelectionWidget::Pick(int entry) {
    BuildList();
    // The range is checked after BuildList, since btns is empty before the first build.
    if (entry < 0 || entry >= static_cast<int>(btns.size()) || !btns[static_cast<std::size_t>(entry)]) return false;
    btns[static_cast<std::size_t>(entry)]->onClick.Invoke();
    return true;
}

void WeaponSelectionWidget::Update() {
    if (GameController::isMobile.get()) return;
    // Key 1 gives entry 0 and key 9 entry 8, which needs consecutive key codes; a tenth gun can be
    // picked only from the list.
    for (int k = 0; k < 9; ++k)
        if (engine::Input::GetKeyDown(static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha1) + k))) Pick(k);
}

}  // namespace game
