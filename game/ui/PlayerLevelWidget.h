// The player's level on the main menu and a bar towards the next one: the filled part slides
// inside its mask, full when the total experience reaches the level's threshold.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class PlayerLevelWidget : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerLevelWidget, engine::Behaviour)

    engine::Ref<engine::Text> playerLevelLabel;
    engine::Ref<engine::RectTransform> progressLine;

    // Before the first frame: shown once and subscribed to experience changes.
    void Start() override;
    void OnDestroy() override;
    void OnExpChanged();

    // The bar's local x for e of m experience on a bar w wide: e / m * w - w, kept within [-w, 0].
    static float BarX(int exp, int levelMaxExp, float width);
};

}  // namespace game
