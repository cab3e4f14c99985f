/*
 * Carries one character's chat: typing, sending, and the lines for its joining and leaving. On the
 * local player's copy Update opens a field, holds it to the limit and passes finished text to
 * Send, which calls AddMessageR on all peers, the sender included. AddMessageR cleans and escapes
 * the text before it reaches the chat. The name is fetched in Start and again by AddMessageR while
 * it is still empty.
 */
#include "game/match/ChatController.h"

#include <algorithm>

#include "engine/core/GeneralUtils.h"
#include "engine/input/Input.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Utf8.h"
#include "game/character/CharacterReads.h"
#include "game/match/GameController.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"
#include "netservice/client/RpcRegistry.h"

namespace game {

using netservice::RpcCaller;
using netservice::RpcTarget;

ENGINE_REGISTER(ChatController) { t.Field("playerName", &ChatController::playerName); }

// A peer may speak only for its own character; another's call naming it is dropped.
NETWORK_RPCS(ChatController) { t.Rpc("AddMessageR", &ChatController::AddMessageR, RpcCaller::Owner); }

std::string ChatController::NameTag(const std::string& name, TeamID team) {
    GameController* gc = GameController::instance;
    const engine::Color colour = gc ? gc->GetTeamColor(team) : engine::Color::white();
    // The name is escaped so that markup in it shows as plain characters instead of altering the
    // line.
    return "<b><color=#" + engine::GeneralUtils::ColorToHex(colour) + ">" + engine::EscapeRichText(name) + "</color></b>";
}

std::size_t ChatController::TypingLimit(const std::string& name) {
    const std::size_t used = engine::utf8::Length(name);
    // The name, one more character and the text together fill the maximum. With a maximum of 100,
    // a name of 10 leaves 89 and one of 99 or more leaves 1; testing first keeps the unsigned
    // subtraction from wrapping.
    return used + 1 >= MAX_MESSAGE_LENGTH ? 1 : MAX_MESSAGE_LENGTH - 1 - used;
}

std::string ChatController::CleanMessage(const std::string& message) {
    std::string kept;
    for (std::size_t pos = 0; pos < message.size();) {
        const std::uint32_t cp = engine::utf8::Next(message, pos);
        if (cp < 0x20 || cp == 0x7F) continue;  // a line break would split the chat line
        engine::utf8::Append(kept, cp);
    }
    // The cut comes after the filter, so dropped control characters take up no room.
    return engine::utf8::Truncate(kept, MAX_MESSAGE_LENGTH);
}

void ChatController::FillName() {
    CharacterMotor* m = motor();
    netservice::NetworkView* view = character::ViewOf(m);
    netservice::Network* net = netservice::Network::Current();
    if (playerName.empty() && view && net) playerName = net->NicknameOf(view->ownerActor());
}

CharacterMotor* ChatController::motor() const { return character::OnObject(gameObject()); }


void ChatController::Start() {
    GameController* gc = GameController::instance;
    CharacterMotor* m = motor();
    netservice::NetworkView* view = character::ViewOf(m);
    if (!gc || !view) {
        SetEnabled(false);
        return;
    }
    FillName();
    // Set only past the check above, so OnDestroy announces a leaving only for a copy that
    // announced its joining.
    started_ = true;
    // Kept for OnDestroy, which adds no line when this peer's own character goes.
    mine_ = character::IsMine(m);
    gc->AddChatLine(engine::EscapeRichText(playerName) + JoinedText);
}

void ChatController::Update() {
    closedThisFrame_ = false;
    CharacterMotor* m = motor();
    if (!character::IsLocalPlayer(m)) return;
    if (touchScreenKeyboard) {
        // The limit follows the name, which may have arrived after the field opened.
        const std::size_t limit = TypingLimit(playerName);
        if (engine::utf8::Length(touchScreenKeyboard->text()) > limit)
            touchScreenKeyboard->SetText(engine::utf8::Truncate(touchScreenKeyboard->text(), limit));
        // The finished state is tested before the inactive one, so a field that is both still
        // sends its text; one merely closed is dropped unsent.
        if (touchScreenKeyboard->done()) {
            Send(touchScreenKeyboard->text());
            touchScreenKeyboard.reset();
            closedThisFrame_ = true;
        } else if (!touchScreenKeyboard->active()) {
            touchScreenKeyboard.reset();
            closedThisFrame_ = true;
        }
    }
    // The Enter that sent a line does not open the field again.
    if (!touchScreenKeyboard && !closedThisFrame_ && !GameController::isMobile.get() &&
        engine::Input::GetKeyDown(engine::KeyCode::Return))
        OpenKeyboard();
}

void ChatController::OnDestroy() {
    if (touchScreenKeyboard) touchScreenKeyboard->Close();
    CharacterMotor* m = motor();
    GameController* gc = GameController::instance;
    if (!started_ || !gc || mine_) return;
    gc->AddChatLine(NameTag(playerName, character::TeamOf(m)) + LeftText);
}

void ChatController::OpenKeyboard() {
    CharacterMotor* m = motor();
    if (!character::IsLocalPlayer(m) || typing()) return;
    engine::TouchScreenKeyboard::Options o;
    o.autocorrection = false;
    o.placeholder = Placeholder;
    o.characterLimit = static_cast<int>(TypingLimit(playerName));
    touchScreenKeyboard = engine::TouchScreenKeyboard::Open("", o);
}

void ChatController::Send(const std::string& text) {
    CharacterMotor* m = motor();
    netservice::NetworkView* view = character::ViewOf(m);
    if (!view || !character::IsMine(m) || text.empty()) return;
    view->RPC("AddMessageR", RpcTarget::All, engine::utf8::Truncate(text, TypingLimit(playerName)));
}

void ChatController::AddMessageR(const std::string& message) {
    const std::string text = CleanMessage(message);
    GameController* gc = GameController::instance;
    CharacterMotor* m = motor();
    // The test is on the cleaned text, so a message of nothing but control characters adds no
    // line.
    if (text.empty() || !gc || !m) return;
    FillName();  // a line may come before this copy's first frame
    // Escaping comes after the cut to length, so the limit counts the characters of the message
    // and not what escaping adds.
    gc->AddChatLine(NameTag(playerName, character::TeamOf(m)) + " : " + engine::EscapeRichText(text));
}

}  // namespace game
