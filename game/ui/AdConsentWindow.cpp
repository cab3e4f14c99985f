/*
 * Turns the two consent buttons into one stored number and decides whether the question appears.
 * Start launches a delayed routine that shows or hides the window according to the stored answer,
 * and both buttons end in Answer, which stores the choice before hiding the window. The answer
 * lives in AdConsent, so the static accessors need no window object.
 */
#include "game/ui/AdConsentWindow.h"

#include "game/data/DataModel.h"
#include "game/shop/AdConsent.h"
#include "game/shop/AdsController.h"
#include "game/ui/LinkOpener.h"

namespace game {

ENGINE_REGISTER(AdConsentWindow) {
    t.Field("window", &AdConsentWindow::window);
    t.Field("adNetworkPrivacyUrl", &AdConsentWindow::adNetworkPrivacyUrl);
    t.Field("privacyButton", &AdConsentWindow::privacyButton);
    t.Method("OnYesBtn", &AdConsentWindow::OnYesBtn);
    t.Method("OnNoBtn", &AdConsentWindow::OnNoBtn);
    t.Method("OpenAdNetworkPrivacy", &AdConsentWindow::OpenAdNetworkPrivacy);
    t.Method("OpenMyGamePrivacy", &AdConsentWindow::OpenMyGamePrivacy);
}

int AdConsentWindow::AdConsent() { return static_cast<int>(game::AdConsent::Get()); }
void AdConsentWindow::SetAdConsent(int answer) { game::AdConsent::Set(answer); }

void AdConsentWindow::Start() {
    DataModel* d = DataModel::instance;
    // The button stays only when a DataModel exists and its address passes the link opener's test.
    if (privacyButton && !(d && LinkOpener::IsOpenableUrl(d->privacyPolicyUrl))) privacyButton->SetActive(false);
    if (!AdsController::IsLowEndCrashableDevice()) StartRoutine(AskLater());
}

engine::Routine AdConsentWindow::AskLater() {
    co_await engine::Seconds(AskDelaySeconds);
    // Read after the wait, so an answer stored during the delay still counts; 1 and -1 both hide
    // the window.
    if (AdConsent() == 0) ShowWindow();
    else if (window) window->gameObject()->SetActive(false);
}

void AdConsentWindow::ShowWindow() {
    if (window) window->gameObject()->SetActive(true);
}

bool AdConsentWindow::windowShown() const { return window && window->gameObject()->activeInHierarchy(); }

void AdConsentWindow::Answer(int answer) {
    SetAdConsent(answer);
    if (window) window->gameObject()->SetActive(false);
}

void AdConsentWindow::OnYesBtn() { Answer(1); }
void AdConsentWindow::OnNoBtn() { Answer(-1); }

void AdConsentWindow::OpenAdNetworkPrivacy() { LinkOpener::Open(adNetworkPrivacyUrl); }

void AdConsentWindow::OpenMyGamePrivacy() {
    if (DataModel* d = DataModel::instance) LinkOpener::Open(d->privacyPolicyUrl);
}

}  // namespace game
