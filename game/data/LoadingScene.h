// The loading window of the start-up scene: shown until the catalogue is ready, then it
// reveals the menu canvas and removes itself.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

namespace game {

class LoadingScene : public engine::Behaviour {
    ENGINE_COMPONENT(LoadingScene, engine::Behaviour)

    engine::Ref<engine::Text> state;
    engine::Ref<engine::Text> persent;  // "{0}%"
    engine::Ref<engine::Text> gameLoadingText;
    engine::Ref<engine::GameObject> myWindow;
    engine::Ref<engine::GameObject> menuSceneCanvas;

    // When created: on a cold start shows the window and waits for the catalogue; when the
    // start-up scene is loaded again (the catalogue is ready already) reveals the menu at once.
    void Awake() override;
    void OnDestroy() override;

    void OnTemplatesLoaded();
    void OnLoadingProgress(int val);
};

}  // namespace game
