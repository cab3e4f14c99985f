/*
 * Joins the shop screen to the menu camera and to ShopController. Showing it places the camera and
 * then starts the controller; hiding it tells the controller that the shop was left, but does not
 * move the camera back.
 */
#include "game/ui/ShopScreen.h"

#include "engine/render/Camera.h"
#include "game/shop/AdsController.h"
#include "game/shop/ShopController.h"
#include "game/ui/ScreenManager.h"

namespace game {

ENGINE_REGISTER(ShopScreen) {
    t.Field("CameraPosForThisScreen", &ShopScreen::CameraPosForThisScreen);
    t.Method("OnFreeCoinsBtn", &ShopScreen::OnFreeCoinsBtn);
}

void ShopScreen::OnShow() {
    BaseScreen::OnShow();
    ScreenManager* m = ScreenManager::instance;
    engine::Camera* cam = m ? m->MenuCamera() : engine::Camera::main();
    if (cam && CameraPosForThisScreen) {
        // Detached first, so that no parent carries the camera away from the pose.
        cam->transform()->SetParent(nullptr);
        cam->transform()->SetPositionAndRotation(CameraPosForThisScreen->position(), CameraPosForThisScreen->rotation());
    }
    if (ShopController* shop = ShopController::instance) {
        // Handed over before OnShow, so the controller already has this camera when it starts.
        if (cam) shop->menuCamera = cam;
        shop->OnShow();
    }
}

void ShopScreen::OnHide() {
    BaseScreen::OnHide();
    if (ShopController* shop = ShopController::instance) shop->OnLeaveShop();
}

}  // namespace game

namespace game {

void ShopScreen::OnBackButtonClick() {
    BaseScreen::OnBackButtonClick();
    AdsController::ShowAdsOnMenuBtnsClick();
}

void ShopScreen::OnFreeCoinsBtn() {
    ScreenManager* m = ScreenManager::instance;
    // Going through ShowScreen records the current screen as the one to return to.
    if (m && m->freeMoneyScreen) m->ShowScreen(m->freeMoneyScreen.get());
}

}  // namespace game
