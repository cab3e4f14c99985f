/*
 * Takes an advertising network from consent through start, loading and showing. Start picks the
 * platform's unit ids and waits for a consent answer if there is none; InitializeNetwork then
 * starts the network, which reports back through the On... methods. Completed initialisation loads
 * both units, and the end of a show loads its unit again. AdsController is told of requests,
 * starts, failures and completions along the way.
 */
#include "game/shop/VideoAdsController.h"

#include "engine/core/Log.h"
#include "game/device/Device.h"
#include "game/shop/AdConsent.h"
#include "game/shop/AdsController.h"
#include "game/shop/HouseAds.h"

namespace game {

ENGINE_REGISTER(VideoAdsController) {
    t.Field("androidGameId", &VideoAdsController::androidGameId);
    t.Field("iosGameId", &VideoAdsController::iosGameId);
    t.Field("testMode", &VideoAdsController::testMode);
    t.Field("androidSimpleAdUnitId", &VideoAdsController::androidSimpleAdUnitId);
    t.Field("iOSSimpleAdUnitId", &VideoAdsController::iOSSimpleAdUnitId);
    t.Field("androidRewardedAdUnitId", &VideoAdsController::androidRewardedAdUnitId);
    t.Field("iOSRewardedAdUnitId", &VideoAdsController::iOSRewardedAdUnitId);
    // OnAdFailedToLoad refers to these two methods by the same strings, so a rename has to change
    // both places.
    t.Method("LoadSimpleAds", &VideoAdsController::LoadSimpleAds);
    t.Method("LoadRewardedAds", &VideoAdsController::LoadRewardedAds);
}

// Falls back to HouseAds when no network has been set, and stores it as the current one, so
// callers get a non-null pointer and later calls the same object.
engine::AdsNetwork* VideoAdsController::Network() {
    auto& n = engine::AdsNetwork::current.get();
    if (!n) n = std::make_shared<HouseAds>();
    return n.get();
}

// The first controller to wake stays the instance; Start does not let a later one initialise the
// network.
void VideoAdsController::Awake() {
    if (!instance.get()) instance = this;
}

void VideoAdsController::OnDestroy() {
    // Reads the current network directly, since Network() would create one just to forget this
    // listener.
    if (auto& n = engine::AdsNetwork::current.get()) n->Forget(this);
    if (instance.get() == this) instance = nullptr;
}

void VideoAdsController::Start() {
    // Ours: each platform its own units (the design took the Android ones everywhere).
    const bool ios = Device::platform() == engine::RuntimePlatform::IPhonePlayer;
    // Set before the early return below, so the ids are valid even when this controller does not
    // start the network.
    currentSimpleAdUnitId = ios ? iOSSimpleAdUnitId : androidSimpleAdUnitId;
    currentRewardedAdUnitId = ios ? iOSRewardedAdUnitId : androidRewardedAdUnitId;
    if (instance.get() != this || AdsController::IsLowEndCrashableDevice() || Network()->isInitialized()) return;
    const engine::AdConsentAnswer consent = AdConsent::Get();
    if (consent != engine::AdConsentAnswer::NotAsked) return InitializeNetwork(consent);
    // The network learns the answer before it starts, so it waits for the consent window.
    AdConsent::AdConsentChanged->Subscribe(this, [this](int answer) {
        AdConsent::AdConsentChanged->Unsubscribe(this);
        InitializeNetwork(static_cast<engine::AdConsentAnswer>(answer));
    });
}

// Does nothing once the network is started or while a start is pending. Both outcome callbacks
// lower the flag.
void VideoAdsController::InitializeNetwork(engine::AdConsentAnswer consent) {
    engine::AdsNetwork* n = Network();
    if (n->isInitialized() || initialising_) return;
    // Raised before the call: a network that answers from inside Initialize would otherwise have
    // its reset overwritten.
    initialising_ = true;
    const bool ios = Device::platform() == engine::RuntimePlatform::IPhonePlayer;
    n->Initialize(ios ? iosGameId : androidGameId, testMode, consent, this);
}

void VideoAdsController::OnInitializationComplete() {
    initialising_ = false;
    LoadSimpleAds();
    LoadRewardedAds();
}

void VideoAdsController::OnInitializationFailed(const std::string& error) {
    initialising_ = false;
    engine::Log::Warning("advertising network not started: ", error);
}

// Does nothing before the network is started; OnInitializationComplete makes the first load.
void VideoAdsController::LoadSimpleAds() {
    if (engine::AdsNetwork* n = Network(); n->isInitialized()) n->Load(currentSimpleAdUnitId);
}

void VideoAdsController::LoadRewardedAds() {
    if (engine::AdsNetwork* n = Network(); n->isInitialized()) n->Load(currentRewardedAdUnitId);
}

void VideoAdsController::OnAdLoaded(const std::string&) {}

void VideoAdsController::OnAdFailedToLoad(const std::string& unitId, const std::string& error) {
    engine::Log::Info("advertisement ", unitId, " not loaded (", error, "); again in ", LoadRetrySeconds, " s");
    const char* retry = unitId == currentRewardedAdUnitId ? "LoadRewardedAds" : "LoadSimpleAds";
    // Drops a retry of the same kind that is still waiting, so repeated failures restart the wait
    // and do not pile up loads.
    CancelInvoke(retry);
    Invoke(retry, LoadRetrySeconds);
}

// The callback is stored first because the failure path may need it at once, as it does when the
// network is not started. An empty one is allowed.
void VideoAdsController::ShowInterstitialAd(std::function<void()> onFail) {
    OnShowFail = std::move(onFail);
    engine::AdsNetwork* n = Network();
    if (!n->isInitialized()) return OnShowFailure(currentSimpleAdUnitId, "the network is not started");
    // Noted before Show, so that a start or failure reported from inside the call comes after its
    // request.
    AdsController::NoteRequested();
    n->Show(currentSimpleAdUnitId);
}

void VideoAdsController::ShowRewardedAd(std::function<void()> onFail) {
    OnRewardedShowFail = std::move(onFail);
    engine::AdsNetwork* n = Network();
    if (!n->isInitialized()) return OnShowFailure(currentRewardedAdUnitId, "the network is not started");
    AdsController::NoteRequested();
    n->Show(currentRewardedAdUnitId);
}

void VideoAdsController::OnShowFailure(const std::string& unitId, const std::string& error) {
    engine::Log::Info("advertisement ", unitId, " not shown: ", error);
    AdsController::NoteFailed();
    if (unitId == currentRewardedAdUnitId) {
        RewardedVideoFailed->Raise();
        if (OnRewardedShowFail) OnRewardedShowFail();
        LoadRewardedAds();
    } else {
        LoadSimpleAds();
    }
    if (OnShowFail) OnShowFail();
}

void VideoAdsController::OnShowStart(const std::string&) { AdsController::NoteShown(); }
void VideoAdsController::OnShowClick(const std::string&) {}

// The reward event needs both the rewarded unit and a Completed state; a rewarded advertisement
// that ended in another state is loaded again without it.
void VideoAdsController::OnShowComplete(const std::string& unitId, engine::AdShowCompletionState state) {
    AdsController::NoteCompleted(state);
    const bool rewarded = unitId == currentRewardedAdUnitId;
    if (rewarded && state == engine::AdShowCompletionState::Completed) RewardedVideoFinished->Raise();
    if (rewarded) LoadRewardedAds();
    else LoadSimpleAds();
}

}  // namespace game
