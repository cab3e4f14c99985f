/*
 * Turns a button press into a request for a rewarded video and waits for the answer, which comes
 * back as one of two AdsController events. Each outcome shows its own window in place of
 * mainWindow, and BackToMain swaps them back after ResultSeconds. The subscriptions made in
 * SubscribeNextFrame are keyed by this object, and OnDestroy drops them by the same key.
 */
#include "game/ui/FreeMoneyScreen.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/data/LocalStore.h"
#include "game/shop/AdsController.h"

namespace game {

ENGINE_REGISTER(FreeMoneyScreen) {
    t.Field("rewardCoins", &FreeMoneyScreen::rewardCoins);
    t.Field("mainWindow", &FreeMoneyScreen::mainWindow);
    t.Field("RewardWindow", &FreeMoneyScreen::RewardWindow);
    t.Field("FailedLoadWindow", &FreeMoneyScreen::FailedLoadWindow);
    t.Field("balanceLabel", &FreeMoneyScreen::balanceLabel);
    t.Field("rewardLabel", &FreeMoneyScreen::rewardLabel);
    t.Field("rewardLabelSuccess", &FreeMoneyScreen::rewardLabelSuccess);
    t.Method("OnWatchVideoBtnClick", &FreeMoneyScreen::OnWatchVideoBtnClick);
}

void FreeMoneyScreen::Start() { StartRoutine(SubscribeNextFrame()); }

engine::Routine FreeMoneyScreen::SubscribeNextFrame() {
    co_await engine::NextFrame();
    AdsController::RewardedVideoFinished->Subscribe(this, [this] { HandleRewardBasedVideoRewarded(); });
    AdsController::RewardedVideoFailed->Subscribe(this, [this] { HandleRewardBasedVideoFailedToLoad(); });
    LocalStore::CurrencyBalanceChanged->Subscribe(this, [this](int b) { UpdateBalance(b); });
    // The event only reports later changes, so the present balance has to be written once by hand.
    UpdateBalance(LocalStore::currencyBalance());
    const std::string reward = "+" + std::to_string(rewardCoins);
    if (engine::Text* t = rewardLabel.get()) t->text = reward;
    if (engine::Text* t = rewardLabelSuccess.get()) t->text = reward;
}

void FreeMoneyScreen::OnDestroy() {
    AdsController::RewardedVideoFinished->Unsubscribe(this);
    AdsController::RewardedVideoFailed->Unsubscribe(this);
    LocalStore::CurrencyBalanceChanged->Unsubscribe(this);
}

void FreeMoneyScreen::OnWatchVideoBtnClick() { AdsController::ShowRewardedVideo(0); }

void FreeMoneyScreen::Show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

void FreeMoneyScreen::ShowMainWindow() {
    Show(RewardWindow.get(), false);
    Show(FailedLoadWindow.get(), false);
    Show(mainWindow.get(), true);
}

// Pays through LocalStore and leaves the balance label to UpdateBalance, which runs on
// CurrencyBalanceChanged. With the default rewardCoins of 5, one finished video passes 5 to
// GiveMoney and raises coinsGranted by 5.
void FreeMoneyScreen::HandleRewardBasedVideoRewarded() {
    Show(RewardWindow.get(), true);
    LocalStore::GiveMoney(rewardCoins);
    coinsGranted = coinsGranted.get() + rewardCoins;
    Show(mainWindow.get(), false);
    StartRoutine(BackToMain(RewardWindow.get()));
}

void FreeMoneyScreen::HandleRewardBasedVideoFailedToLoad() {
    Show(mainWindow.get(), false);
    Show(FailedLoadWindow.get(), true);
    StartRoutine(BackToMain(FailedLoadWindow.get()));
}

engine::Routine FreeMoneyScreen::BackToMain(engine::GameObject* shown) {
    co_await engine::Seconds(ResultSeconds);
    Show(shown, false);
    Show(mainWindow.get(), true);
}

// A balance below zero is shown as zero: -3 gives "0", 12 gives "12".
void FreeMoneyScreen::UpdateBalance(int balance) {
    if (engine::Text* t = balanceLabel.get()) t->text = std::to_string(std::max(0, balance));
}

}  // namespace game
