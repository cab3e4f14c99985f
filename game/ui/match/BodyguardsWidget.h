// The bodyguard picker of the match screen: its button opens the list of the guards the player
// owns; picking one calls it beside our character, and its icon (with the dismiss button) then
// stands where the button was. A guard that died and was removed gives the button back.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldLocal.h"

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine

namespace game {

class CharacterMotor;

class BodyguardsWidget : public engine::Behaviour {
    ENGINE_COMPONENT(BodyguardsWidget, engine::Behaviour)

    static inline engine::WorldLocal<BodyguardsWidget*> instance{nullptr};

    engine::Ref<engine::GameObject> callButton;
    engine::Ref<engine::GameObject> scroll;
    engine::Ref<engine::GameObject> currentBodyguardIcon;  // its first child carries the picture
    engine::Ref<engine::Transform> scrollContent;
    engine::Ref<engine::GameObject> bodyguardButtonTemplate;
    std::vector<engine::Ref<engine::Button>> buttons;

    void Awake() override;
    // Before the first frame: a button for each owned guard.
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void OnClickMe();
    void CallGuard(const std::string& guardId);
    void CloseWidget();
    void DestroyCurrentBodyguard();

    // The guards listed, in catalogue order.
    const std::vector<std::string>& listed() const { return ids_; }

private:
    CharacterMotor* OurPlayer() const;
    std::vector<std::string> ids_;
    bool hadGuard_ = false;
};

}  // namespace game
