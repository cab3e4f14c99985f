/*
 * Plays the part of an advertising network using a countdown and a panel of the game's own.
 * Initialize makes the panel, whose Update then drives Tick, and Tick finishes the initialisation,
 * the loads and the running show. A unit has to go through Load before Show, and results reach the
 * caller through the listener.
 */
#include "game/shop/HouseAds.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace game {

ENGINE_REGISTER(HouseAdPanel) {
    t.Field("window", &HouseAdPanel::window);
    t.Field("countdownLabel", &HouseAdPanel::countdownLabel);
    t.Method("OnCloseBtn", &HouseAdPanel::OnCloseBtn);
}

void HouseAds::Initialize(const std::string& gameId, bool testMode, engine::AdConsentAnswer consent,
                          engine::AdsListener* listener) {
    // A second call changes nothing, not even the listener. After a failure both flags are still
    // false, so another try is possible.
    if (initialized_ || initPending_) return;
    listener_ = listener;
    consent_ = consent;
    engine::Log::Info("house advertisements: starting for ", gameId, testMode ? " (test mode)" : "", ", consent ",
                      static_cast<int>(consent));
    // The panel has to exist first, since its Update supplies the clock; without it the
    // initialisation would stay pending.
    if (!Panel()) {
        Notify([](engine::AdsListener& l) { l.OnInitializationFailed("the advertisement panel cannot be made"); });
        return;
    }
    // Success is reported from the next Tick, after this call has returned; the failure above is
    // reported at once.
    initPending_ = true;
}

HouseAdPanel* HouseAds::Panel() {
    if (panel_) return panel_.get();
    std::string error;
    engine::GameObject* o = engine::Templates::Instantiate(PanelTemplate, nullptr, &error);
    HouseAdPanel* p = o ? o->GetComponent<HouseAdPanel>() : nullptr;
    if (!p) {
        engine::Log::Error("house advertisements: no panel: ", error.empty() ? "the template has no HouseAdPanel" : error);
        if (o) engine::Destroy(o);
        return nullptr;
    }
    engine::DontDestroyOnLoad(o);
    p->ShowWindow(false);
    // Weak, so the panel does not keep the network alive. This needs the HouseAds to be owned by a
    // shared_ptr; otherwise the pointer is empty and no Tick comes.
    p->network = weak_from_this();
    panel_ = p;
    return p;
}

void HouseAds::Notify(std::function<void(engine::AdsListener&)> call) {
    // After Forget there is no listener, and the report is dropped while the state still moves on.
    if (listener_) call(*listener_);
}

void HouseAds::Load(const std::string& unitId) {
    if (!initialized_ || unitId.empty()) return;
    // A unit that is ready or on its way is not started again, so repeated calls do not restart
    // the wait.
    if (loaded_[unitId] || loading_.count(unitId)) return;
    loading_[unitId] = settings->loadSeconds;
}

bool HouseAds::IsLoaded(const std::string& unitId) const {
    auto it = loaded_.find(unitId);
    return it != loaded_.end() && it->second;
}

void HouseAds::Show(const std::string& unitId) {
    HouseAdPanel* panel = initialized_ ? Panel() : nullptr;
    std::string why;
    if (!panel) why = "not initialised";
    else if (!showing_.empty()) why = "another advertisement is on show";
    else if (!IsLoaded(unitId)) why = "no advertisement loaded";
    if (!why.empty()) {
        Notify([unitId, why](engine::AdsListener& l) { l.OnShowFailure(unitId, why); });
        return;
    }
    // A load is good for one show; the unit must be loaded again before the next.
    loaded_[unitId] = false;
    showing_ = unitId;
    timeLeft_ = settings->showSeconds;
    panel->ShowWindow(true);
    panel->SetCountdown(timeLeft_);
    // Sent last, so a listener that looks at showing or calls Close finds the show fully set up.
    Notify([unitId](engine::AdsListener& l) { l.OnShowStart(unitId); });
}

void HouseAds::Close() {
    if (showing_.empty()) return;
    // Emptied before the listener is told, so it may start another show from the callback, and a
    // second Close does nothing.
    const std::string unit = std::exchange(showing_, std::string{});
    // Read before the reset below: Tick arrives here with exactly 0, which means completed, and a
    // press with time left means skipped.
    const bool skipped = timeLeft_ > 0;
    timeLeft_ = 0;
    if (HouseAdPanel* p = panel_.get()) p->ShowWindow(false);
    Notify([unit, skipped](engine::AdsListener& l) {
        l.OnShowComplete(unit, skipped ? engine::AdShowCompletionState::Skipped : engine::AdShowCompletionState::Completed);
    });
}

void HouseAds::Tick(float deltaTime) {
    if (initPending_) {
        initPending_ = false;
        initialized_ = true;
        Notify([](engine::AdsListener& l) { l.OnInitializationComplete(); });
    }
    // Collected first, because erasing while walking the map would break the loop, and a listener
    // may call Load and change the map as well.
    std::vector<std::string> due;
    for (auto& [unit, left] : loading_)
        if ((left -= deltaTime) <= 0) due.push_back(unit);
    for (const std::string& unit : due) {
        // Removed before the report, so a listener told of a failure can ask for the same unit
        // again at once.
        loading_.erase(unit);
        Settings& s = settings.get();
        if (s.failNextLoads > 0) {
            --s.failNextLoads;
            Notify([unit](engine::AdsListener& l) { l.OnAdFailedToLoad(unit, "no fill"); });
            continue;
        }
        loaded_[unit] = true;
        Notify([unit](engine::AdsListener& l) { l.OnAdLoaded(unit); });
    }
    if (showing_.empty()) return;
    timeLeft_ = std::max(0.0f, timeLeft_ - deltaTime);
    if (HouseAdPanel* p = panel_.get()) p->SetCountdown(timeLeft_);
    if (timeLeft_ <= 0) Close();
}

void HouseAds::Forget(engine::AdsListener* listener) {
    if (listener_ == listener) listener_ = nullptr;
}

void HouseAdPanel::Update() {
    // The locked pointer keeps the network alive through the call, even if a listener lets go of
    // it. The cast holds because Panel stores a HouseAds here.
    if (auto n = network.lock()) static_cast<HouseAds*>(n.get())->Tick(engine::Time::deltaTime());
}

void HouseAdPanel::OnCloseBtn() {
    if (auto n = network.lock()) static_cast<HouseAds*>(n.get())->Close();
}

void HouseAdPanel::ShowWindow(bool show) {
    if (engine::GameObject* w = window.get()) w->SetActive(show);
}

bool HouseAdPanel::windowShown() const { return window && window->activeSelf(); }

void HouseAdPanel::SetCountdown(float secondsLeft) {
    // Rounded up, so 5.2 seconds reads "6" and "0" appears only when the time is over.
    if (engine::Text* t = countdownLabel.get()) t->text = std::to_string(static_cast<int>(std::ceil(secondsLeft)));
}

}  // namespace game
