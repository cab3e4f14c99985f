/*
 * Gathers the state of advertising, consent, rewards, rating, level and links into JSON, one
 * function per section, and AddAdsReport hangs the results under seven fixed keys. Each section
 * reads the live widget it finds together with static values that outlast the widget. Where a
 * section makes no sense without its widget it returns null, so a reader can tell an absent widget
 * from one that is present but hidden.
 */
#include "game/ui/AdsReport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/DataModel.h"
#include "game/shop/AdConsent.h"
#include "game/shop/AdsController.h"
#include "game/shop/HouseAds.h"
#include "game/shop/VideoAdsController.h"
#include "game/ui/AdConsentWindow.h"
#include "game/ui/AdsWidget.h"
#include "game/ui/DaillyRewardWidget.h"
#include "game/ui/FreeMoneyScreen.h"
#include "game/ui/PlayerLevelWidget.h"
#include "game/ui/ReviewGameWidget.h"

namespace game {

namespace {
// Null counts as not shown, and so does an active object under an inactive parent.
bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }

// A rectangle in pixels from the top-left, as the menu's texts give theirs.
nlohmann::json PixelRect(const engine::RectTransform* r) {
    // Null rather than a made-up rectangle when there is no layout yet or no canvas to measure
    // against.
    if (!r || !r->laidOut() || !r->canvas()) return nullptr;
    const engine::Rect& s = r->screenRect();
    // Gives a JSON array of x, y, width, height. The source y grows upwards, so the distance from
    // the top is the screen height less the upper edge: on a screen 1080 high, a box with y 100
    // and height 50 has yMax 150 and is reported at y 930.
    return {s.x, r->canvas()->screenSize().y - s.yMax(), s.width, s.height};
}

nlohmann::json Ads() {
    const AdsController::Counters& c = AdsController::counters.get();
    // The cast is null both for another network and for none at all. The fields only HouseAds can
    // supply then become null, or 0 for timeLeft, while "network" tells the two cases apart
    // through n.
    auto* house = dynamic_cast<HouseAds*>(engine::AdsNetwork::current.get().get());
    engine::AdsNetwork* n = engine::AdsNetwork::current.get().get();
    return {{"pauseLeft", AdsController::pauseLeft()},
            {"lastShownTime", AdsController::lastAdsShownTime.get()},
            {"asked", c.asked},
            {"paused", c.paused},
            {"requested", c.requested},
            {"shown", c.shown},
            {"completed", c.completed},
            {"skipped", c.skipped},
            {"failed", c.failed},
            {"initialized", n && n->isInitialized()},
            {"network", house ? "house" : n ? "other" : "none"},
            {"consent", static_cast<int>(AdConsent::Get())},
            {"consentGiven", house ? nlohmann::json(static_cast<int>(house->consent())) : nlohmann::json(nullptr)},
            {"showing", house && !house->showing().empty() ? nlohmann::json(house->showing()) : nlohmann::json(nullptr)},
            {"timeLeft", house ? house->timeLeft() : 0.0f},
            {"lowEnd", AdsController::IsLowEndCrashableDevice()}};
}

nlohmann::json FreeMoney() {
    auto* s = engine::FindObjectOfType<FreeMoneyScreen>(true);
    // Null means no such screen was found; a screen that is found but closed gives an object with
    // "shown" false.
    if (!s) return nullptr;
    return {{"shown", s->isActive},
            {"mainWindow", Shown(s->mainWindow.get())},
            {"rewardWindow", Shown(s->RewardWindow.get())},
            {"failedWindow", Shown(s->FailedLoadWindow.get())},
            {"balance", s->balanceLabel ? s->balanceLabel->text : std::string()},
            {"coinsGranted", FreeMoneyScreen::coinsGranted.get()},
            {"rect", s->mainWindow ? PixelRect(s->mainWindow->GetComponent<engine::RectTransform>()) : nullptr}};
}

nlohmann::json Consent() {
    auto* w = engine::FindObjectOfType<AdConsentWindow>(true);
    if (!w) return nullptr;
    // The box may be null here, since PixelRect turns that into a null "rect".
    engine::RectTransform* box = w->window ? w->window->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    return {{"shown", w->windowShown()}, {"answer", AdConsentWindow::AdConsent()}, {"rect", PixelRect(box)}};
}

nlohmann::json Rating() {
    // No early return on a missing widget: the counts and the store page are static, and only
    // "shown" needs the object.
    auto* w = engine::FindObjectOfType<ReviewGameWidget>(true);
    return {{"launches", ReviewGameWidget::MenuLaunchesCount()},
            {"never", ReviewGameWidget::NeverAskRate() == 1},
            {"shown", w && w->windowShown()},
            {"timesShown", ReviewGameWidget::shownCount.get()},
            {"opened", ReviewGameWidget::openedCount.get()},
            {"storePage", ReviewGameWidget::StorePage()}};
}

nlohmann::json Daily() {
    auto* w = engine::FindObjectOfType<DaillyRewardWidget>(true);
    // The two day numbers stand beside "available" because it is derived from comparing them.
    return {{"available", DaillyRewardWidget::Available()},
            {"lastDay", DaillyRewardWidget::LastDay()},
            {"today", DaillyRewardWidget::Today()},
            {"taken", DaillyRewardWidget::takenCount.get()},
            {"coins", w ? w->rewardCoins : 0},
            {"takeShown", w && Shown(w->takeButton.get())}};
}

nlohmann::json Level() {
    auto* w = engine::FindObjectOfType<PlayerLevelWidget>(true);
    DataModel* d = DataModel::instance;
    if (!w || !d) return nullptr;
    engine::RectTransform* bar = w->progressLine.get();
    // The bar moves within its parent, so "barRect" is the parent's rectangle on screen, while
    // barX and barWidth are the bar's own layout values. A bar without a parent leaves the mask
    // null and "barRect" null.
    engine::RectTransform* mask = bar && bar->transform()->parent()
                                      ? bar->transform()->parent()->gameObject()->GetComponent<engine::RectTransform>()
                                      : nullptr;
    return {{"shown", Shown(w->gameObject())},
            {"label", w->playerLevelLabel ? w->playerLevelLabel->text : std::string()},
            {"level", d->PlayerLevelIndex()},
            {"exp", DataModel::PlayerExp()},
            {"levelMaxExp", d->CurrentLevelMaxExp()},
            {"barX", bar ? bar->anchoredPosition.x : 0.0f},
            {"barWidth", bar ? bar->sizeDelta.x : 0.0f},
            {"barRect", PixelRect(mask)}};
}

nlohmann::json Links() {
    auto* w = engine::FindObjectOfType<AdsWidget>(true);
    if (!w) return nullptr;
    return {{"shown", w->windowShown()}, {"links", w->links()}, {"closedForSession", AdsWidget::dontShowOnThisSession.get()}};
}
}  // namespace

void AddAdsReport(nlohmann::json& r) {
    // Existing values under these keys are replaced. The argument must be a JSON object or null,
    // as indexing any other JSON type by a string key throws.
    r["ads"] = Ads();
    r["freeMoney"] = FreeMoney();
    r["adConsent"] = Consent();
    r["rating"] = Rating();
    r["dailyReward"] = Daily();
    r["levelWidget"] = Level();
    r["appLinks"] = Links();
}

}  // namespace game
