// The desktop key legend of the match screen: every key of the on-foot controls with what it
// does, greyed while its action is not available (weapons, vehicles and the jetpack bind
// theirs when they arrive).
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

namespace game {

class GameInputController;

class KeyLegend : public engine::Behaviour {
    ENGINE_COMPONENT(KeyLegend, engine::Behaviour)

    engine::Ref<engine::Text> text;
    float refreshInterval = 0.25f;

    void Awake() override;
    // Now and then: the lines again, as availability changes.
    void Update() override;

    // The legend's rich text for the controller's current state.
    static std::string Build(const GameInputController* controller);

private:
    float nextRefresh_ = 0;
};

}  // namespace game
