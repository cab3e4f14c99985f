/*
 * Bridges the catalogue's loading events and the start-up screen. Awake either finishes at once,
 * when the templates are already loaded, or subscribes to both DataModel events. Progress then
 * updates the percentage text until the loaded event reveals the menu and destroys this object.
 */
#include "game/data/LoadingScene.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/data/DataModel.h"

namespace game {

ENGINE_REGISTER(LoadingScene) {
    t.Field("state", &LoadingScene::state);
    t.Field("persent", &LoadingScene::persent);
    t.Field("gameLoadingText", &LoadingScene::gameLoadingText);
    t.Field("myWindow", &LoadingScene::myWindow);
    t.Field("menuSceneCanvas", &LoadingScene::menuSceneCanvas);
}

void LoadingScene::Awake() {
    if (DataModel::instance && DataModel::isTemplatesLoaded) {
        // The catalogue will not announce itself again, so the menu must not wait for it.
        OnTemplatesLoaded();
        return;
    }
    // With an instance present but still loading, the window keeps whatever active state it has.
    if (!DataModel::instance && myWindow) myWindow->SetActive(true);
    DataModel::TemplatesLoaded->Subscribe(this, &LoadingScene::OnTemplatesLoaded);
    DataModel::LoagingProgress->Subscribe(this, &LoadingScene::OnLoadingProgress);
}

// The events are reached through DataModel, not through this object, so a subscription left in
// place could call a destroyed scene.
void LoadingScene::OnDestroy() {
    DataModel::TemplatesLoaded->Unsubscribe(this);
    DataModel::LoagingProgress->Unsubscribe(this);
}

void LoadingScene::OnTemplatesLoaded() {
    if (menuSceneCanvas) menuSceneCanvas->SetActive(true);
    engine::Destroy(gameObject());
}

void LoadingScene::OnLoadingProgress(int val) {
    if (persent) persent->text = std::to_string(val) + "%";
}

}  // namespace game
