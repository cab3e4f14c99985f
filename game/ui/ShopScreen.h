// The shop's screen: the camera takes the screen's pose, then the shop's controller runs the
// preview, the item row and Buy / Apply; leaving destroys the previews.
#pragma once
#include "engine/core/GameObject.h"
#include "game/ui/BaseScreen.h"

namespace game {

class ShopScreen : public BaseScreen {
    ENGINE_COMPONENT(ShopScreen, BaseScreen)

    engine::Ref<engine::Transform> CameraPosForThisScreen;

    void OnShow() override;
    void OnHide() override;
    // Back: the menu-click advertisement rule, then the screen it came from.
    void OnBackButtonClick() override;
    // The free-coins screen.
    void OnFreeCoinsBtn();
};

}  // namespace game
