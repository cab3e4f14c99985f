/*
 * Runs the shop screen around productMode, the category on show. OnShow and OnBtnChangeMode refill
 * tempList, turn it into pooled buttons and hide Buy and Apply; a click on an item records
 * lastSelectedShopItem, builds its preview and decides which of the two buttons appears. Buy and
 * Apply then act on that recorded item through ShopPurchase. The character shares the stage with a
 * vehicle-like figure or a guard, and is visible while shopCarHolder and guardHolder are both
 * empty. A change of category or item also sets a camera target, which Update moves towards.
 */
#include "game/shop/ShopController.h"

#include "game/shop/AdsController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheeledVehicle.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/character/CharacterReads.h"
#include "game/data/DataModel.h"
#include "game/data/GunInfo.h"
#include "game/data/LocalStore.h"
#include "game/data/ShopItem.h"
#include "game/data/StorageController.h"
#include "game/localization/LocalizedLabel.h"
#include "game/modes/Bodyguard.h"
#include "game/movesync/SmoothMove.h"
#include "game/shop/GunPropsWidget.h"
#include "game/shop/ShopItemButton.h"
#include "game/shop/ShopPurchase.h"
#include "game/vehicles/CarController.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "netservice/client/NetworkView.h"

namespace game {

// Each string repeats its member's spelling, odd ones included, but is a separate literal:
// renaming a member does not rename its registration. Runtime state such as productMode, the
// preview holders and the button pool is not registered.
ENGINE_REGISTER(ShopController) {
    t.Field("scrollViewContent", &ShopController::scrollViewContent);
    t.Field("ShopItemButtonTemplate", &ShopController::ShopItemButtonTemplate);
    t.Field("BuyButton", &ShopController::BuyButton);
    t.Field("ApplyButton", &ShopController::ApplyButton);
    t.Field("BalanceLabel", &ShopController::BalanceLabel);
    t.Field("PriceLabel", &ShopController::PriceLabel);
    t.Field("ApplyBtnLabel", &ShopController::ApplyBtnLabel);
    t.Field("NotEnoughMoneyPanel", &ShopController::NotEnoughMoneyPanel);
    t.Field("menuPlayerPivot", &ShopController::menuPlayerPivot);
    t.Field("shopCarPivot", &ShopController::shopCarPivot);
    t.Field("shopBogyguardPivot", &ShopController::shopBogyguardPivot);
    t.Field("shopPetPivot", &ShopController::shopPetPivot);
    t.Field("mainCamPosForGuardMode", &ShopController::mainCamPosForGuardMode);
    t.Field("mainCamPosForVehicleMode", &ShopController::mainCamPosForVehicleMode);
    t.Field("mainCamPosForGeneralMode", &ShopController::mainCamPosForGeneralMode);
    t.Field("carsCamera", &ShopController::carsCamera);
    t.Field("gunPropsWidget", &ShopController::gunPropsWidget);
    t.Field("menuCamera", &ShopController::menuCamera);
    t.Method("OnBtnChangeMode", &ShopController::OnBtnChangeMode);
    t.Method("OmBuyBtnClick", &ShopController::OmBuyBtnClick);
    t.Method("OmApplyBtnClick", &ShopController::OmApplyBtnClick);
    t.Method("HideNotEnoughMoney", &ShopController::HideNotEnoughMoney);
}

namespace {
// These four modes share shopCarHolder, the vehicle camera pose and carsCamera. A new mode that
// previews through CreateShopCar has to be listed here too, or OnShopItemButtonClick destroys its
// figure right after building it.
bool VehicleLike(ProductMode m) {
    return m == ProductMode::Vehicles || m == ProductMode::Pets || m == ProductMode::OtherVehicles || m == ProductMode::Horses;
}
bool Weapons(ProductMode m) { return m == ProductMode::WeaponsCat1 || m == ProductMode::WeaponsCat2; }

ShopItem* ItemOf(engine::GameObject* o) { return o ? o->GetComponent<ShopItem>() : nullptr; }

void AddItemsOf(const std::vector<engine::Ref<engine::GameObject>>& list, std::vector<engine::Ref<ShopItem>>& out) {
    for (auto& o : list)
        if (ShopItem* item = ItemOf(o.get())) out.emplace_back(item);
}

const GunInfo* GunOf(BaseWeaponScript* w) { return w ? w->gunInfo() : nullptr; }
}  // namespace

// The last controller to wake becomes the instance. The template is kept inactive, and
// UpdateScrollViewContent activates the copies it makes.
void ShopController::Awake() {
    instance = this;
    if (engine::GameObject* tpl = ShopItemButtonTemplate.get()) tpl->SetActive(false);
}

// The subscription covers later changes of the balance, so the current one is written here by
// hand. It is keyed by this, the same key OnDestroy uses to end it.
void ShopController::Start() {
    LocalStore::CurrencyBalanceChanged->Subscribe(this, [this](int v) { WriteBalance(v); });
    productMode = ProductMode::WeaponsCat1;
    ShowBuyApply(false, false);
    WriteBalance(LocalStore::currencyBalance());
}

void ShopController::OnDestroy() {
    LocalStore::CurrencyBalanceChanged->Unsubscribe(this);
    // Cleared only while it still points here, so a controller that took over in Awake keeps its
    // place.
    if (instance.get() == this) instance = nullptr;
}

void ShopController::WriteBalance(int balance) {
    // A negative balance is written as zero: -5 gives "0".
    if (engine::Text* t = BalanceLabel.get()) t->text = std::to_string(std::max(balance, 0));
}

void ShopController::ShowBuyApply(bool buy, bool apply) {
    if (engine::GameObject* b = BuyButton.get()) b->SetActive(buy);
    if (engine::GameObject* a = ApplyButton.get()) a->SetActive(apply);
}

bool ShopController::buyShown() const { return BuyButton && BuyButton->activeSelf(); }
bool ShopController::applyShown() const { return ApplyButton && ApplyButton->activeSelf(); }

// An empty id makes ShopPurchase::Apply store no gun, as there is no character to store it for.
std::string ShopController::PreviewedCharacterId() const {
    PlayerWeaponManager* w = PreviewWeapons();
    return w ? w->PlayerId() : std::string{};
}

PlayerWeaponManager* ShopController::PreviewWeapons() const {
    return playerShopPreview ? playerShopPreview->GetComponent<PlayerWeaponManager>() : nullptr;
}

// Searches the buttons of the current list, so an item of another category gives null.
ShopItemButton* ShopController::ButtonOf(const std::string& itemId) const {
    for (auto& b : shopItemButtons)
        if (b && b->item && b->item->id == itemId) return b.get();
    return nullptr;
}

// productMode is kept from the last visit, so the list comes back in the same category.
// CreateMenuPlayer has to come before the weapon call, which needs the new figure.
void ShopController::OnShow() {
    ShowBuyApply(false, false);
    CreateMenuPlayer();
    if (!StorageController::IsFirstLaunch())
        if (PlayerWeaponManager* w = PreviewWeapons()) w->EquipSelectedGun();
    UpdateMainCamPosForThisProductType();
}

void ShopController::OnLeaveShop() {
    DestroyShopCar();
    DestroyShopGuard();
    // The figure is the shop's own: the menu stage shows the stored choice again.
    if (engine::GameObject* figure = playerShopPreview.get()) engine::Destroy(figure);
    // From here PreviewWeapons gives null until the next figure is made, which its callers check
    // for.
    playerShopPreview = nullptr;
    if (engine::GameObject* panel = NotEnoughMoneyPanel.get()) panel->SetActive(false);
}

// Makes a display-only copy of a template under the pivot and returns it, or null after a logged
// warning. The order matters: build inactive, strip the live components, then move the figure to
// its pivot, where it can become active.
engine::GameObject* ShopController::Preview(const std::string& templateName, engine::Transform* pivot, float scale) {
    // Without a pivot the figure stands on the controller's own transform.
    if (!pivot) pivot = transform();
    if (templateName.empty() || !engine::Templates::Exists(templateName)) {
        engine::Log::Warning("shop: no template \"", templateName, "\"");
        return nullptr;
    }
    // Built under an inactive holder, so that nothing of it wakes as a live character or guard.
    engine::GameObject* holder = engine::GameObject::Create("ShopPreviewHolder", pivot);
    holder->SetActive(false);
    std::string error;
    engine::GameObject* figure = engine::Templates::Instantiate(templateName, holder->transform(), &error);
    if (!figure) {
        engine::Log::Warning("shop: ", error);
        engine::DestroyImmediate(holder);
        return nullptr;
    }
    character::MakeFigure(figure);
    // The true argument includes inactive objects; under the inactive holder the components would
    // otherwise be passed over.
    for (auto* guard : figure->GetComponentsInChildren<Bodyguard>(true)) engine::DestroyImmediate(guard);
    // Character controllers are switched off and not destroyed, unlike the components around them.
    for (auto* cc : figure->GetComponentsInChildren<engine::CharacterController>(true)) cc->SetEnabled(false);
    // A vehicle stands still: no driving, wheels, body physics or room view of its own. The
    // controllers go before the wheels and body they hold, the view last.
    for (auto* v : figure->GetComponentsInChildren<Vehicle>(true)) engine::DestroyImmediate(v);
    for (auto* a : figure->GetComponentsInChildren<CarCloneAssist>(true)) engine::DestroyImmediate(a);
    for (auto* m : figure->GetComponentsInChildren<SmoothMove>(true)) engine::DestroyImmediate(m);
    for (auto* w : figure->GetComponentsInChildren<engine::WheeledVehicle>(true)) engine::DestroyImmediate(w);
    for (auto* b : figure->GetComponentsInChildren<engine::Rigidbody>(true)) engine::DestroyImmediate(b);
    for (auto* n : figure->GetComponentsInChildren<netservice::NetworkView>(true)) engine::DestroyImmediate(n);
    figure->name = templateName;
    // Moved out before the holder is destroyed, or the figure would go with it. The local
    // position, rotation and scale are then set outright, so the template's own root placement has
    // no effect.
    figure->transform()->SetParent(pivot, false);
    figure->transform()->SetLocalPosition({});
    figure->transform()->SetLocalRotation(engine::Quaternion::identity());
    figure->transform()->SetLocalScale({scale, scale, scale});
    engine::DestroyImmediate(holder);
    return figure;
}

// The figure comes before the list because the weapons row is read from the previewed character's
// guns. A stored id the catalogue does not know falls back to the first character; with no
// DataModel the id is used as stored.
void ShopController::CreateMenuPlayer() {
    std::string id = StorageController::SelectedPlayer();
    if (DataModel* data = DataModel::instance; data && !data->IsPlayerId(id)) id = data->FirstPlayerId();
    ReplaceMenuPlayer(id);
    UpdateScrollViewContent();
}

// If the template is missing, the old figure is already gone and playerShopPreview ends up null.
// The new one starts visible only when no vehicle or guard is on the stage.
void ShopController::ReplaceMenuPlayer(const std::string& id) {
    if (engine::GameObject* old = playerShopPreview.get()) engine::DestroyImmediate(old);
    playerShopPreview = Preview(id, menuPlayerPivot.get(), 1.0f);
    if (PlayerWeaponManager* w = PreviewWeapons()) w->EquipSelectedGun();
    ShowCharacter(!shopCarHolder && !guardHolder);
}

void ShopController::ShowCharacter(bool show) {
    if (engine::GameObject* figure = playerShopPreview.get()) figure->SetActive(show);
}

// Collects the items of productMode into tempList. A missing DataModel, preview or inventory
// category leaves the list empty, which the callers accept.
void ShopController::FillList() {
    tempList.clear();
    DataModel* data = DataModel::instance;
    switch (productMode) {
    case ProductMode::WeaponsCat1:
        // The guns come from the previewed character's own set, so another character can give
        // another row.
        if (PlayerWeaponManager* w = PreviewWeapons())
            for (auto& gun : w->AllPlayerGuns())
                if (gun && gun->weaponMenuCategory == WeaponMenuCategory::Cat1)
                    if (ShopItem* item = gun->myShopItem()) tempList.emplace_back(item);
        break;
    case ProductMode::Players:
        if (data) AddItemsOf(data->Players, tempList);
        break;
    case ProductMode::Vehicles:
        if (data)
            for (engine::GameObject* o : data->Vehicles())
                if (ShopItem* item = ItemOf(o)) tempList.emplace_back(item);
        break;
    case ProductMode::Pets:
    case ProductMode::OtherVehicles:
    case ProductMode::Horses: {
        const auto type = productMode == ProductMode::Pets     ? InventoryCategoryType::Pets
                          : productMode == ProductMode::Horses ? InventoryCategoryType::Horses
                                                               : InventoryCategoryType::OtherVehicles;
        if (InventoryCategory* c = data ? data->GetInvCategory(type) : nullptr) AddItemsOf(c->items, tempList);
        break;
    }
    case ProductMode::Bodyguards:
        if (data) AddItemsOf(data->Bodyguards, tempList);
        break;
    default: break;  // hats, shoes, eyes, smiles and the second weapons row: nothing yet
    }
}

// Rebuilds the row from tempList, reusing old button objects before making new ones. Afterwards
// nothing is offered for sale until an item is clicked, whatever lastSelectedShopItem still holds
// from the previous category.
void ShopController::UpdateScrollViewContent() {
    for (auto& b : shopItemButtons) {
        if (!b) continue;
        // A pooled button that kept its listener would also select its former item when clicked
        // after reuse.
        if (auto* button = b->GetComponent<engine::Button>()) button->onClick.RemoveAllListeners();
        b->gameObject()->SetActive(false);
        pool_.emplace_back(b->gameObject());
    }
    shopItemButtons.clear();
    FillList();
    // The panel starts with the first gun of the row. After a change of category OnBtnChangeMode
    // replaces that with the gun in the figure's hands.
    if (productMode == ProductMode::WeaponsCat1 && !tempList.empty() && gunPropsWidget)
        if (PlayerWeaponManager* w = PreviewWeapons())
            for (auto& gun : w->AllPlayerGuns())
                if (gun && gun->myShopItem() == tempList.front().get()) gunPropsWidget->SetGun(GunOf(gun.get()));
    engine::GameObject* tpl = ShopItemButtonTemplate.get();
    for (auto& ref : tempList) {
        ShopItem* item = ref.get();
        if (!item || !tpl) continue;
        engine::GameObject* o = nullptr;
        // Pool entries can have been destroyed meanwhile and then read as null; the loop drops
        // those and goes on until it finds a live one or the pool is empty.
        while (!o && !pool_.empty()) {
            o = pool_.back().get();
            pool_.pop_back();
        }
        if (!o) o = engine::Instantiate(tpl, scrollViewContent ? scrollViewContent.get() : transform());
        o->name = "Item_" + item->id;
        // Reused objects leave the pool from its end, so their old places do not match the new
        // list. Moving each one last in turn puts the row in tempList's order.
        o->transform()->SetAsLastSibling();
        o->transform()->SetLocalScale({1, 1, 1});
        o->SetActive(true);
        auto* button = o->GetComponent<ShopItemButton>();
        if (!button) continue;
        button->SetData(item);
        if (auto* b = o->GetComponent<engine::Button>()) b->onClick.AddListener(this, [this, item] {
                AdsController::ShowAdsOnMenuBtnsClick();
                OnShopItemButtonClick(item);
            });
        shopItemButtons.emplace_back(button);
    }
    // lastSelectedShopItem is not cleared here, so hiding both buttons is what keeps the old
    // selection from being bought or applied under the new mode.
    ShowBuyApply(false, false);
    WriteBalance(LocalStore::currencyBalance());
}

// Previews the item, then sets price, buttons and camera for it. It is called by the row's buttons
// and directly by OnBtnChangeMode, which picks the first entry of a vehicle-like list.
void ShopController::OnShopItemButtonClick(ShopItem* item) {
    if (!item) return;
    lastSelectedShopItem = item;
    if (Weapons(productMode)) {
        if (PlayerWeaponManager* w = PreviewWeapons()) {
            w->EquipGun(item->id);
            if (gunPropsWidget) gunPropsWidget->SetGun(GunOf(w->currentWeapon()));
        }
    } else if (productMode == ProductMode::Players) {
        ReplaceMenuPlayer(item->id);
    } else if (productMode == ProductMode::Vehicles || productMode == ProductMode::OtherVehicles) {
        CreateShopCar(item, shopCarPivot.get());
    } else if (productMode == ProductMode::Pets || productMode == ProductMode::Horses) {
        CreateShopCar(item, shopPetPivot.get());
    } else if (productMode == ProductMode::Bodyguards) {
        CreateBodyguard(item);
    }
    // The new preview is already built, so these two calls clear the other kind and settle the
    // character's visibility. With a guard just placed, DestroyShopCar runs ShowCharacter(false);
    // had the guard's template been missing, guardHolder would be null and the character would
    // return.
    if (!VehicleLike(productMode)) DestroyShopCar();
    if (productMode != ProductMode::Bodyguards) DestroyShopGuard();
    if (engine::Text* t = PriceLabel.get()) t->text = std::to_string(item->price);
    if (item->IsBought()) {
        ShowBuyApply(false, true);
        LocalizedLabel::SetKeyOn(ApplyBtnLabel.get(), "apply");
    } else {
        ShowBuyApply(true, false);
    }
    // Comes last because it overrides the choice above: an item not bought yet has just been given
    // the Buy button, and a locked one must not keep it.
    if (item->IsLocked()) ShowBuyApply(false, false);
    UpdateMainCamPosForThisProductType();
}

// Switches the category. The list is refilled first, since the choice of a first vehicle further
// down reads tempList.
void ShopController::OnBtnChangeMode(int mode) {
    // The button passes a plain number; anything outside the enum's range up to Horses is ignored
    // before the cast.
    if (mode < 0 || mode > static_cast<int>(ProductMode::Horses)) return;
    AdsController::ShowAdsOnMenuBtnsClick();
    productMode = static_cast<ProductMode>(mode);
    UpdateScrollViewContent();
    // A gun that was merely tried on gives way to the selected one.
    if (PlayerWeaponManager* w = PreviewWeapons()) w->EquipSelectedGun();
    if (productMode == ProductMode::Vehicles) {
        DestroyShopGuard();
    } else {
        // Pets, horses and other vehicles pass through here as well: the old figure goes, and the
        // first item of the new list, if there is one, is then built in its place.
        DestroyShopCar();
        if (productMode != ProductMode::Bodyguards) DestroyShopGuard();
    }
    UpdateMainCamPosForThisProductType();
    const bool vehicles = VehicleLike(productMode);
    // An empty vehicle-like list (its templates not made yet) shows nothing rather than failing.
    if (vehicles && !tempList.empty()) OnShopItemButtonClick(tempList.front().get());
    if (engine::GameObject* cars = carsCamera.get()) cars->SetActive(vehicles);
    if (GunPropsWidget* panel = gunPropsWidget.get()) {
        PlayerWeaponManager* w = PreviewWeapons();
        // Read after EquipSelectedGun, so the panel describes the gun now held. Other categories,
        // or a stage without a character, hide it.
        if (Weapons(productMode) && w) panel->SetGun(GunOf(w->currentWeapon()));
        else panel->Hide();
    }
}

// Buy also applies the item, so success leads straight to the Apply button with its "applied"
// label.
void ShopController::OmBuyBtnClick() {
    ShopItem* item = lastSelectedShopItem.get();
    if (!item) return;
    if (!ShopPurchase::Buy(*item, productMode, PreviewedCharacterId())) {
        // Buy returns false for a locked item or for too few coins, so an unlocked item here means
        // the coins fell short.
        if (!item->IsLocked())
            if (engine::GameObject* panel = NotEnoughMoneyPanel.get()) panel->SetActive(true);
        return;
    }
    ApplyBought();
    ShowBuyApply(false, true);
    // The item is owned now; its button is filled again so that lock and level text follow.
    if (ShopItemButton* b = ButtonOf(item->id)) b->SetData(item);
}

void ShopController::OmApplyBtnClick() {
    ShopItem* item = lastSelectedShopItem.get();
    if (!item || !ShopPurchase::Apply(*item, productMode, PreviewedCharacterId())) return;
    ApplyBought();
}

// Shared end of Buy and Apply. The label stays at "applied" until a click on an owned item sets it
// back to "apply".
void ShopController::ApplyBought() {
    ShopItem* item = lastSelectedShopItem.get();
    if (item && Weapons(productMode) && gunPropsWidget)
        if (PlayerWeaponManager* w = PreviewWeapons()) gunPropsWidget->SetGun(GunOf(w->currentWeapon()));
    LocalizedLabel::SetKeyOn(ApplyBtnLabel.get(), "applied");
}

void ShopController::HideNotEnoughMoney() {
    if (engine::GameObject* panel = NotEnoughMoneyPanel.get()) panel->SetActive(false);
}

// Replaces the vehicle-like figure. The old one is destroyed first, so an unknown item or missing
// template leaves shopCarHolder null and the character's visibility as it was.
void ShopController::CreateShopCar(ShopItem* item, engine::Transform* pivot) {
    if (engine::GameObject* old = shopCarHolder.get()) engine::DestroyImmediate(old);
    shopCarHolder = nullptr;
    DataModel* data = DataModel::instance;
    // The shop id leads to the inventory object, and that object's name is the template to build.
    engine::GameObject* entry = data ? data->GetInvObjectByShopId(item->id) : nullptr;
    if (!entry) return;
    shopCarHolder = Preview(entry->name, pivot, item->scaleForShop);
    if (shopCarHolder) ShowCharacter(false);
}

// Works like CreateShopCar, but the template name is looked up from the item's id and the result
// goes to guardHolder.
void ShopController::CreateBodyguard(ShopItem* item) {
    if (engine::GameObject* old = guardHolder.get()) engine::DestroyImmediate(old);
    guardHolder = nullptr;
    DataModel* data = DataModel::instance;
    if (!data) return;
    guardHolder = Preview(data->BodyguardTemplateName(item->id), shopBogyguardPivot.get(), item->scaleForShop);
    if (guardHolder) ShowCharacter(false);
}

// The character comes back once neither a vehicle nor a guard stands on the stage.
void ShopController::DestroyShopCar() {
    if (engine::GameObject* o = shopCarHolder.get()) engine::DestroyImmediate(o);
    shopCarHolder = nullptr;
    ShowCharacter(!guardHolder);
}

void ShopController::DestroyShopGuard() {
    if (engine::GameObject* o = guardHolder.get()) engine::DestroyImmediate(o);
    guardHolder = nullptr;
    ShowCharacter(!shopCarHolder);
}

// Turns the camera to the category's pose at once and starts the move of its position. Without a
// target or a camera nothing changes, and a move already under way keeps its old goal.
void ShopController::UpdateMainCamPosForThisProductType() {
    engine::Transform* target = VehicleLike(productMode)                ? mainCamPosForVehicleMode.get()
                                : productMode == ProductMode::Bodyguards ? mainCamPosForGuardMode.get()
                                                                         : mainCamPosForGeneralMode.get();
    engine::Camera* cam = menuCamera ? menuCamera.get() : engine::Camera::main();
    if (!target || !cam) return;
    // Detached from any parent, so that nothing else carries the camera while Update sets its
    // position.
    cam->transform()->SetParent(nullptr);
    cam->transform()->SetRotation(target->rotation());
    // Starts from where the camera is now, so a change of category in mid-move causes no jump.
    camFrom_ = cam->transform()->position();
    camTo_ = target->position();
    camT_ = 0;
}

// camT_ runs from 0 to 1 and rests at 1, which is also its initial value, so nothing moves before
// the first target is set.
void ShopController::Update() {
    if (camT_ >= 1) return;
    engine::Camera* cam = menuCamera ? menuCamera.get() : engine::Camera::main();
    if (!cam) return;
    // The move takes CameraTweenSeconds at an even pace: a frame of 0.1 s adds 0.1 / 0.4 = 0.25,
    // so four such frames finish it. The cap makes the last step land exactly on camTo_, where 0.9
    // + 0.25 would overshoot.
    camT_ = std::min(1.0f, camT_ + engine::Time::deltaTime() / CameraTweenSeconds);
    cam->transform()->SetPosition(engine::Vector3::Lerp(camFrom_, camTo_, camT_));
}

}  // namespace game
