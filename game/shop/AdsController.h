// When to ask for an advertisement: interstitials at the natural breaks (menu clicks, a final
// table, each sandbox round) at most once per 190 s of the game clock since the last one ended,
// never in a development build or on a low-end device; rewarded videos on request. Lives for
// the whole process, on the menu's "AdsController" object with the adapter.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/WorldLocal.h"
#include "engine/platform/ads/AdsNetwork.h"

namespace game {

class VideoAdsController;

class AdsController : public engine::Behaviour {
    ENGINE_COMPONENT(AdsController, engine::Behaviour)

    static constexpr int LowEndMemoryBelowMB = 1200;

    static inline engine::WorldLocal<AdsController*> instance{nullptr};
    // Game seconds at which the last advertisement ended; -1 before any.
    static inline engine::WorldLocal<double> lastAdsShownTime{-1.0};
    static inline engine::WorldLocal<float> AdsPauseTime{190.0f};
    static inline engine::WorldLocal<engine::Event<>> RewardedVideoFinished;
    static inline engine::WorldLocal<engine::Event<>> RewardedVideoFailed;

    // What happened in this process, for the run's report.
    struct Counters {
        int asked = 0;      // interstitials asked for at the breaks
        int paused = 0;     // of those, refused by the pause
        int requested = 0;  // shows asked of the network
        int shown = 0;      // shows that started
        int completed = 0;  // watched to the end
        int skipped = 0;    // closed early
        int failed = 0;     // shows that could not start
    };
    static inline engine::WorldLocal<Counters> counters{};

    engine::Ref<VideoAdsController> videoAds;

    // When created: the first one becomes the instance and survives scene loads; a later one
    // destroys its own object. Listens to the match's interstitial hook.
    void Awake() override;
    void OnDestroy() override;

    static void ShowAds();
    static void ShowAdsOnMenuBtnsClick() { ShowAds(); }
    static void ShowRewardedVideo(float delay);
    // A device reporting more than 0 and less than 1200 MB of memory.
    static bool IsLowEndCrashableDevice();
    // Seconds until an interstitial may show again (0: it may now).
    static double pauseLeft();

    // From the adapter.
    static void NoteRequested() { ++counters->requested; }
    static void NoteShown() { ++counters->shown; }
    static void NoteFailed() { ++counters->failed; }
    static void NoteCompleted(engine::AdShowCompletionState state);

private:
    engine::Routine RewardedAfter(float delay);
    static VideoAdsController* Adapter();
};

}  // namespace game
