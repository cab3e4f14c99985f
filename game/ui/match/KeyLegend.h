// The desktop key legend of the match screen: folded to one line until F1 opens it; open, every
// key of the on-foot controls with what it does, greyed while its action is not available.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class GameInputController;

class KeyLegend : public engine::Behaviour {
    ENGINE_COMPONENT(KeyLegend, engine::Behaviour)

    static constexpr const char* FoldedText = "keys";  // the keys of the texts
    // Before the folded text while the mouse is held for looking, and while it is free in play.
    static constexpr const char* CapturedHint = "mouse_captured_hint";
    static constexpr const char* FreeHint = "mouse_free_hint";

    engine::Ref<engine::Text> text;
    engine::Ref<engine::RectTransform> panel;  // the legend's background, sized to what it shows
    engine::Vector2 foldedSize{110, 36};
    engine::Vector2 hintedSize{300, 36};  // folded with a mouse hint
    engine::Vector2 expandedSize{400, 290};
    bool expanded = false;
    float refreshInterval = 0.25f;

    void Awake() override;
    // F1 opens and folds; now and then the lines again, as availability changes.
    void Update() override;
    void Toggle();

    // The legend's rich text for the controller's current state.
    static std::string Build(const GameInputController* controller);
    // The folded line: the mouse hint (none while a panel has the pointer), then "F1 keys".
    static std::string Folded();

private:
    float nextRefresh_ = 0;
};

}  // namespace game
