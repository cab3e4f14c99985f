#include "game/ui/ShopScreen.h"

#include "engine/render/Camera.h"
#include "game/shop/ShopController.h"
#include "game/ui/ScreenManager.h"

namespace game {

ENGINE_REGISTER(ShopScreen) { t.Field("CameraPosForThisScreen", &ShopScreen::CameraPosForThisScreen); }

void ShopScreen::OnShow() {
    BaseScreen::OnShow();
    ScreenManager* m = ScreenManager::instance;
    engine::Camera* cam = m ? m->MenuCamera() : engine::Camera::main();
    if (cam && CameraPosForThisScreen) {
        cam->transform()->SetParent(nullptr);
        cam->transform()->SetPositionAndRotation(CameraPosForThisScreen->position(), CameraPosForThisScreen->rotation());
    }
    if (ShopController* shop = ShopController::instance) {
        if (cam) shop->menuCamera = cam;
        shop->OnShow();
    }
}

void ShopScreen::OnHide() {
    BaseScreen::OnHide();
    if (ShopController* shop = ShopController::instance) shop->OnLeaveShop();
}

}  // namespace game
