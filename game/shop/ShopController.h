// The shop screen's driver: one category of items at a time in a row of buttons, the 3-D
// preview (the character holding a gun, or a vehicle, pet, horse or bodyguard on its pivot)
// with the camera easing between the category poses, Buy and Apply, balance and price.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/core/WorldLocal.h"
#include "game/data/GameEnums.h"

namespace engine {
class Camera;
class Text;
}  // namespace engine

namespace game {

class GunPropsWidget;
class PlayerWeaponManager;
class ShopItem;
class ShopItemButton;

class ShopController : public engine::Behaviour {
    ENGINE_COMPONENT(ShopController, engine::Behaviour)

    static constexpr float CameraTweenSeconds = 0.4f;
    static inline engine::WorldLocal<ShopController*> instance{nullptr};

    ProductMode productMode = ProductMode::WeaponsCat1;
    engine::Ref<engine::Transform> scrollViewContent;
    engine::Ref<engine::GameObject> ShopItemButtonTemplate;
    std::vector<engine::Ref<ShopItemButton>> shopItemButtons;
    engine::Ref<engine::GameObject> playerShopPreview;  // the previewed character
    engine::Ref<engine::GameObject> BuyButton, ApplyButton;
    engine::Ref<ShopItem> lastSelectedShopItem;
    engine::Ref<engine::Text> BalanceLabel, PriceLabel, ApplyBtnLabel;
    engine::Ref<engine::GameObject> NotEnoughMoneyPanel;
    engine::Ref<engine::Transform> menuPlayerPivot, shopCarPivot, shopBogyguardPivot, shopPetPivot;
    engine::Ref<engine::GameObject> shopCarHolder, guardHolder;
    engine::Ref<engine::Transform> mainCamPosForGuardMode, mainCamPosForVehicleMode, mainCamPosForGeneralMode;
    engine::Ref<engine::GameObject> carsCamera;
    engine::Ref<GunPropsWidget> gunPropsWidget;
    std::vector<engine::Ref<ShopItem>> tempList;
    engine::Ref<engine::Camera> menuCamera;  // empty: the main camera

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // The camera's ease towards the category's pose.
    void Update() override;

    // The screen is shown: the character preview from the stored choice, the list rebuilt.
    void OnShow();
    // The screen is hidden: the vehicle and guard previews destroyed, the character shown.
    void OnLeaveShop();
    void CreateMenuPlayer();
    void OnBtnChangeMode(int mode);
    void OnShopItemButtonClick(ShopItem* item);
    void OmBuyBtnClick();
    void OmApplyBtnClick();
    void HideNotEnoughMoney();

    // The id of the character now previewed ("" when none).
    std::string PreviewedCharacterId() const;
    PlayerWeaponManager* PreviewWeapons() const;
    ShopItemButton* ButtonOf(const std::string& itemId) const;
    bool buyShown() const;
    bool applyShown() const;

private:
    void UpdateScrollViewContent();
    void FillList();
    void ReplaceMenuPlayer(const std::string& id);
    void CreateShopCar(ShopItem* item, engine::Transform* pivot);
    void CreateBodyguard(ShopItem* item);
    void DestroyShopCar();
    void DestroyShopGuard();
    void ShowCharacter(bool show);
    void UpdateMainCamPosForThisProductType();
    void WriteBalance(int balance);
    void ApplyBought();
    void ShowBuyApply(bool buy, bool apply);
    engine::GameObject* Preview(const std::string& templateName, engine::Transform* pivot, float scale);

    std::vector<engine::Ref<engine::GameObject>> pool_;
    engine::Vector3 camFrom_, camTo_;
    float camT_ = 1;
};

}  // namespace game
