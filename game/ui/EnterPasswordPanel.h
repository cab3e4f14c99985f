// The password window of the room browser. The room in the lobby says only that it has a
// password; the service checks what was typed (and slows down wrong guesses), so the panel
// sends the join and shows the wrong-password marker when the service refuses it.
#pragma once
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "netservice/protocol/Records.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

namespace game {

class GameConnectionScreen;

class EnterPasswordPanel : public engine::Behaviour {
    ENGINE_COMPONENT(EnterPasswordPanel, engine::Behaviour)

    engine::Ref<engine::InputField> passInput;
    std::optional<netservice::RoomListing> room;  // the room being entered
    engine::Ref<engine::GameObject> passwordIsIncorrect;
    engine::Ref<GameConnectionScreen> gameConnectionScreen;
    engine::Ref<engine::Text> roomLabel;
    engine::Ref<engine::Button> joinButton;

    void Show(const netservice::RoomListing& entered);
    void OnJoinBtnClick();
    void CloseWindow();
    // The service refused the password: the panel stays open with the marker shown.
    void OnWrongPassword();

    bool IsShown() const { return gameObject()->activeSelf(); }
    bool IsWrongPasswordShown() const;
    bool waitingForAnswer() const { return waiting_; }

private:
    bool waiting_ = false;
};

}  // namespace game
