/*
 * Asks for the password of one locked room and passes the guess to the multiplayer controller.
 * Show stores the room and resets the panel, OnJoinBtnClick sends at most one guess at a time, and
 * OnWrongPassword reopens the way for the next. The waiting_ flag ties these together, and
 * CloseWindow clears it along with the room.
 */
#include "game/ui/EnterPasswordPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/net/MultiplayerController.h"
#include "game/ui/AvaibleRoomRowItem.h"
#include "game/ui/GameConnectionScreen.h"

namespace game {

ENGINE_REGISTER(EnterPasswordPanel) {
    t.Field("passInput", &EnterPasswordPanel::passInput);
    t.Field("passwordIsIncorrect", &EnterPasswordPanel::passwordIsIncorrect);
    t.Field("gameConnectionScreen", &EnterPasswordPanel::gameConnectionScreen);
    t.Field("roomLabel", &EnterPasswordPanel::roomLabel);
    t.Field("joinButton", &EnterPasswordPanel::joinButton);
    t.Method("OnJoinBtnClick", &EnterPasswordPanel::OnJoinBtnClick);
    t.Method("CloseWindow", &EnterPasswordPanel::CloseWindow);
}

void EnterPasswordPanel::Show(const netservice::RoomListing& entered) {
    // A copy, so the panel does not depend on the browser's list staying unchanged.
    room = entered;
    waiting_ = false;
    if (passwordIsIncorrect) passwordIsIncorrect->SetActive(false);
    if (passInput) passInput->SetTextWithoutNotify("");
    if (roomLabel) roomLabel->text = AvaibleRoomRowItem::ShownName(entered.name);
    gameObject()->SetActive(true);
}

void EnterPasswordPanel::OnJoinBtnClick() {
    if (passwordIsIncorrect) passwordIsIncorrect->SetActive(false);
    // With no room chosen, or one that needs no password, there is nothing to ask, so the panel
    // closes.
    if (!room || !AvaibleRoomRowItem::IsLocked(*room)) return CloseWindow();
    if (waiting_) return;  // the service answers the last guess first
    const std::string typed = passInput ? passInput->text() : std::string();
    // No private room has an empty password: that guess needs no answer from the service.
    if (typed.empty()) return OnWrongPassword();
    // Set before the join call, so that a refusal arriving during the call is not overwritten.
    waiting_ = true;
    if (GameConnectionScreen* screen = gameConnectionScreen.get()) screen->SetBusy(true);
    if (MultiplayerController* mc = MultiplayerController::instance) mc->JoinRandomRoomWithThisName(room->name, typed);
}

void EnterPasswordPanel::OnWrongPassword() {
    // Without this reset, the next press would return early as if a guess were still pending.
    waiting_ = false;
    if (passwordIsIncorrect) passwordIsIncorrect->SetActive(true);
}

void EnterPasswordPanel::CloseWindow() {
    room.reset();
    waiting_ = false;
    gameObject()->SetActive(false);
}

bool EnterPasswordPanel::IsWrongPasswordShown() const {
    return passwordIsIncorrect && passwordIsIncorrect->activeInHierarchy();
}

}  // namespace game
