/*
 * Counts starts of the main menu in PlayerPrefs and shows a rating window at multiples of the
 * period. Start does the counting and the deciding. All three buttons close the window: Yes also
 * opens the store page, and Never also saves the flag that makes Start return before it counts.
 */
#include "game/ui/ReviewGameWidget.h"

#include <string>

#include "engine/platform/PlayerPrefs.h"
#include "game/data/DataModel.h"
#include "game/device/Device.h"
#include "game/ui/LinkOpener.h"
#include "game/ui/ScreenManager.h"

namespace game {

ENGINE_REGISTER(ReviewGameWidget) {
    t.Field("window", &ReviewGameWidget::window);
    t.Field("askingLauchPeriod", &ReviewGameWidget::askingLauchPeriod);
    t.Method("OnBtnYes", &ReviewGameWidget::OnBtnYes);
    t.Method("OnBtnLater", &ReviewGameWidget::OnBtnLater);
    t.Method("OnBtnNever", &ReviewGameWidget::OnBtnNever);
}

int ReviewGameWidget::MenuLaunchesCount() { return engine::PlayerPrefs::GetInt(LaunchesKey, 0); }
void ReviewGameWidget::SetMenuLaunchesCount(int v) { engine::PlayerPrefs::SetInt(LaunchesKey, v); }
int ReviewGameWidget::NeverAskRate() { return engine::PlayerPrefs::GetInt(NeverKey, 0); }
void ReviewGameWidget::SetNeverAskRate(int v) { engine::PlayerPrefs::SetInt(NeverKey, v); }

std::string ReviewGameWidget::StorePage() {
    DataModel* d = DataModel::instance;
    if (!d) return {};
    return Device::platform() == engine::RuntimePlatform::IPhonePlayer ? d->gameUrlIOS : d->gameUrlAndroid;
}

void ReviewGameWidget::Start() {
    ScreenManager* m = ScreenManager::instance;
    if (!m || !m->IsINMainMenu() || NeverAskRate() == 1) return;
    const int count = MenuLaunchesCount() + 1;
    SetMenuLaunchesCount(count);
    engine::PlayerPrefs::Save();
    // With a period of 5 the prompt is due at counts 5, 10 and 15. A period of zero or less turns
    // it off, and the test also keeps the remainder from dividing by zero.
    const bool due = askingLauchPeriod > 0 && count % askingLauchPeriod == 0;
    // No store page to send the player to: no question.
    const bool shown = due && LinkOpener::IsOpenableUrl(StorePage());
    if (window) window->SetActive(shown);
    if (shown) shownCount = shownCount.get() + 1;
}

// Leaves the never flag alone, so the prompt can return at a later multiple.
void ReviewGameWidget::OnBtnYes() {
    if (window) window->SetActive(false);
    if (LinkOpener::Open(StorePage())) openedCount = openedCount.get() + 1;
}

void ReviewGameWidget::OnBtnLater() {
    if (window) window->SetActive(false);
}

void ReviewGameWidget::OnBtnNever() {
    SetNeverAskRate(1);
    engine::PlayerPrefs::Save();
    if (window) window->SetActive(false);
}

}  // namespace game
