/*
 * Decides whether a request for an advertisement goes on to the adapter. Interstitials pass the
 * build, pause and memory checks in ShowAds, while rewarded videos skip them and only wait out
 * their delay. The adapter reports back through the Note methods, and NoteCompleted restarts the
 * pause that ShowAds measures.
 */
#include "game/shop/AdsController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/data/StorageController.h"
#include "game/device/Device.h"
#include "game/match/GameController.h"
#include "game/shop/VideoAdsController.h"

namespace game {

ENGINE_REGISTER(AdsController) { t.Field("videoAds", &AdsController::videoAds); }

void AdsController::Awake() {
    // A duplicate leaves before subscribing, so the match's request is not answered twice.
    if (instance.get() && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    // The final tables and the sandbox's rounds ask through the match.
    GameController::InterstitialRequested->Subscribe(this, [] { ShowAds(); });
    VideoAdsController::RewardedVideoFinished->Subscribe(this, [] { RewardedVideoFinished->Raise(); });
    VideoAdsController::RewardedVideoFailed->Subscribe(this, [] { RewardedVideoFailed->Raise(); });
}

void AdsController::OnDestroy() {
    // A duplicate being destroyed must not clear the slot of the controller that stays.
    if (instance.get() != this) return;
    instance = nullptr;
    GameController::InterstitialRequested->Unsubscribe(this);
    VideoAdsController::RewardedVideoFinished->Unsubscribe(this);
    VideoAdsController::RewardedVideoFailed->Unsubscribe(this);
}

VideoAdsController* AdsController::Adapter() {
    // The assigned adapter wins over the global one; the result may be null, so callers test it.
    AdsController* c = instance;
    if (c && c->videoAds) return c->videoAds.get();
    return VideoAdsController::instance;
}

bool AdsController::IsLowEndCrashableDevice() {
    const int mb = Device::systemMemorySize();
    // A reading of 0 or less is not taken as low memory, so such a device still gets
    // advertisements.
    return mb > 0 && mb < LowEndMemoryBelowMB;
}

double AdsController::pauseLeft() {
    // The initial -1 makes the pause hold at the start too: at 100 s on the clock, 190 - 101
    // leaves 89 seconds.
    return std::max(0.0, AdsPauseTime.get() - (engine::Time::timeAsDouble() - lastAdsShownTime.get()));
}

void AdsController::ShowAds() {
    if (StorageController* s = StorageController::instance; s && s->isDevelopmentBuild) return;
    ++counters->asked;
    if (engine::Time::timeAsDouble() - lastAdsShownTime.get() < AdsPauseTime.get()) {
        ++counters->paused;
        return;
    }
    if (IsLowEndCrashableDevice()) return;
    // Asking does not start the pause, so a show that never begins leaves the next break free to
    // ask again.
    if (VideoAdsController* v = Adapter()) v->ShowInterstitialAd([] {});
}

void AdsController::ShowRewardedVideo(float delay) {
    AdsController* c = instance;
    if (c) {
        // The wait runs as a routine on the controller, which is why an instance is needed.
        c->StartRoutine(c->RewardedAfter(delay));
        return;
    }
    // No controller: nothing can show it.
    RewardedVideoFailed->Raise();
}

engine::Routine AdsController::RewardedAfter(float delay) {
    if (delay > 0) co_await engine::Seconds(delay);
    if (VideoAdsController* v = Adapter()) v->ShowRewardedAd([] {});
    else RewardedVideoFailed->Raise();
}

void AdsController::NoteCompleted(engine::AdShowCompletionState state) {
    // Any ending starts the pause, a skipped one too; a failed show does not.
    lastAdsShownTime = engine::Time::timeAsDouble();
    if (state == engine::AdShowCompletionState::Completed) ++counters->completed;
    else if (state == engine::AdShowCompletionState::Skipped) ++counters->skipped;
}

}  // namespace game
