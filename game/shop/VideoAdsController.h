// The adapter between the game and the advertising network: starts the network once with the
// player's consent, keeps one interstitial and one rewarded unit loaded, shows them, reloads
// after every show and retries a failed load 60.3 s later.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/WorldLocal.h"
#include "engine/platform/ads/AdsNetwork.h"

namespace game {

class VideoAdsController : public engine::Behaviour, public engine::AdsListener {
    ENGINE_COMPONENT(VideoAdsController, engine::Behaviour)

    static constexpr float LoadRetrySeconds = 60.3f;

    static inline engine::WorldLocal<VideoAdsController*> instance{nullptr};
    static inline engine::WorldLocal<engine::Event<>> RewardedVideoFinished;
    static inline engine::WorldLocal<engine::Event<>> RewardedVideoFailed;

    std::string androidGameId = "pocket-arena-android";
    std::string iosGameId = "pocket-arena-ios";
    bool testMode = true;
    std::string androidSimpleAdUnitId = "Interstitial_Android";
    std::string iOSSimpleAdUnitId = "Interstitial_iOS";
    std::string androidRewardedAdUnitId = "Rewarded_Android";
    std::string iOSRewardedAdUnitId = "Rewarded_iOS";

    std::string currentSimpleAdUnitId, currentRewardedAdUnitId;
    std::function<void()> OnShowFail, OnRewardedShowFail;

    // When created: the first adapter keeps the instance.
    void Awake() override;
    // Before the first frame: the units of this platform; the network started once the
    // player's consent is known (at once when it is stored), never on a low-end device.
    void Start() override;
    void OnDestroy() override;

    void ShowInterstitialAd(std::function<void()> onFail);
    void ShowRewardedAd(std::function<void()> onFail);
    void LoadSimpleAds();
    void LoadRewardedAds();

    // The network's notifications.
    void OnInitializationComplete() override;
    void OnInitializationFailed(const std::string& error) override;
    void OnAdLoaded(const std::string& unitId) override;
    void OnAdFailedToLoad(const std::string& unitId, const std::string& error) override;
    void OnShowFailure(const std::string& unitId, const std::string& error) override;
    void OnShowStart(const std::string& unitId) override;
    void OnShowClick(const std::string& unitId) override;
    void OnShowComplete(const std::string& unitId, engine::AdShowCompletionState state) override;

    // The network in use: the one set for this world, else our house advertisements.
    static engine::AdsNetwork* Network();
    bool initialising() const { return initialising_; }

private:
    void InitializeNetwork(engine::AdConsentAnswer consent);
    bool initialising_ = false;
};

}  // namespace game
