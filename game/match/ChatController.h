// The in-match chat of one character: its join and leave lines, the lines its player types
// (sent as "AddMessageR" from the owner's peer to every peer) and, on the local player's peer,
// the on-screen keyboard (on desktop Enter opens it and Enter sends). Every line goes into the
// match's one list, GameController::ChatMessages.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/TouchScreenKeyboard.h"
#include "game/data/GameEnums.h"
#include "netservice/client/NetworkMessageInfo.h"

namespace game {

class CharacterMotor;

class ChatController : public engine::Behaviour {
    ENGINE_COMPONENT(ChatController, engine::Behaviour)

    static constexpr std::size_t MAX_MESSAGE_LENGTH = 45;
    static constexpr const char* Placeholder = "Enter your message";
    static constexpr const char* JoinedText = " joined game";
    static constexpr const char* LeftText = " has left game!";

    std::shared_ptr<engine::TouchScreenKeyboard> touchScreenKeyboard;
    std::string playerName;

    // "<b><color=#RRGGBB>" name "</color></b>" in the team's colour on this peer; the name escaped.
    static std::string NameTag(const std::string& name, TeamID team);
    // How many characters the owner may type: the line "name : text" stays within 45.
    static std::size_t TypingLimit(const std::string& name);
    // What a received message becomes: control characters dropped, cut to 45 characters.
    static std::string CleanMessage(const std::string& message);

    // Before the first frame: the owner's nickname and the join line (no match: switched off).
    void Start() override;
    // Each frame on the local player's peer: Enter opens the field, a finished field is sent.
    void Update() override;
    // A copy going away (not ours) leaves a line behind.
    void OnDestroy() override;

    void OpenKeyboard();
    bool typing() const { return touchScreenKeyboard && touchScreenKeyboard->active(); }
    // Sends `text` to every peer as the typed line (the owner's peer only).
    void Send(const std::string& text);
    // Remote-call handler: only the view's owner may call it (the service names the sender).
    void AddMessageR(const std::string& message);

private:
    CharacterMotor* motor() const;
    void FillName();
    bool closedThisFrame_ = false;
    bool started_ = false;
    bool mine_ = false;
};

}  // namespace game
