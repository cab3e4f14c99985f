// The advertising and the menu's small rewards in the game's own "MainMenu" scene, pressed
// through the pointer a player uses, on the worlds' simulated clock and a posed device: the
// 190 s pause of interstitials, rewarded videos watched or closed on the house advertisement's
// panel, low-end devices, the consent window, failed loads retried, the rating prompt, the
// level bar, the daily reward and the links to our other games.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "game/data/DataModel.h"
#include "game/data/LocalStore.h"
#include "game/data/StatisticsManager.h"
#include "game/device/Device.h"
#include "game/net/NetworkManager.h"
#include "game/net/SessionWorlds.h"
#include "game/shop/AdsController.h"
#include "game/shop/HouseAds.h"
#include "game/shop/VideoAdsController.h"
#include "game/ui/AdsWidget.h"
#include "game/ui/BaseScreen.h"
#include "game/ui/DaillyRewardWidget.h"
#include "game/ui/LinkOpener.h"
#include "game/ui/ScreenManager.h"

using namespace game;
using engine::GameObject;
using sessiontest::SessionPeer;
using sessiontest::SessionWorlds;

namespace {

const std::string kMenu = "MenuCanvas/MainMenuScreen";
const std::string kShop = "MenuCanvas/ShopScreen";
const std::string kFree = "MenuCanvas/FreeMoneyScreen";
const std::string kConsent = "MenuCanvas/MainMenuScreen/AdConsent/Window";
const std::string kRate = "MenuCanvas/RatePrompt/Shade";
const std::string kAdClose = "HouseAd/Window/CloseButton";

std::string GameAssets() {
    const char* dir = std::getenv("GAME_ASSETS");
    return dir ? dir : "assets";
}

class AdsTest : public ::testing::Test {
protected:
    AdsTest() { Fresh(); }
    void Fresh() {
        worlds_.reset();
        worlds_ = std::make_unique<SessionWorlds>(GameAssets());
    }
    SessionWorlds& W() { return *worlds_; }

    // The menu of a player who answered the consent question (unless `consent` is 0).
    SessionPeer& Menu(int consent = 1, const std::function<void()>& before = {}) {
        SessionPeer& p = W().Add("Ann", false, [&] {
            engine::UiEventSystem::Of(*engine::World::Current()).SetScreenSize({1280, 720});
            engine::PlayerPrefs::SetInt("IsFirstLaunch", 1);
            engine::PlayerPrefs::SetInt("Currency", 100);
            if (consent != 0) engine::PlayerPrefs::SetInt("AdsGDPRConsent", consent);
            if (before) before();
        });
        EXPECT_TRUE(W().RunUntil([&] { return Current(p) == "MainMenuScreen"; }, 2));
        return p;
    }
    std::string Current(SessionPeer& p) {
        return W().In(p, [] {
            ScreenManager* m = ScreenManager::instance;
            return m && m->currentScreen ? m->currentScreen->gameObject()->name : std::string();
        });
    }
    GameObject* Find(SessionPeer& p, const std::string& path) {
        return W().In(p, [&] { return GameObject::Find(path); });
    }
    bool Shown(SessionPeer& p, const std::string& path) {
        GameObject* o = Find(p, path);
        return o && o->activeInHierarchy();
    }
    // A finger's press: it lands on whatever is on top there.
    void Press(SessionPeer& p, const std::string& path) {
        GameObject* o = Find(p, path);
        ASSERT_TRUE(o && o->activeInHierarchy()) << path;
        W().In(p, [&] {
            auto& events = engine::UiEventSystem::Of(*p.world);
            events.LayoutAll();
            engine::ScriptedPointer(events).Click(engine::ScriptedPointer::CenterOf(o->GetComponent<engine::RectTransform>()));
        });
        W().Step();
    }
    // Game seconds in steps short enough that none is cut by the frame's longest step.
    void Wait(double seconds) {
        for (double t = 0; t < seconds; t += 0.25) W().Step(0.25f);
    }
    double Now(SessionPeer& p) { return W().In(p, [] { return engine::Time::timeAsDouble(); }); }
    void WaitUntilTime(SessionPeer& p, double t) {
        while (Now(p) < t) W().Step(static_cast<float>(std::min(0.25, t - Now(p) + 1e-4)));
    }
    HouseAds* House(SessionPeer& p) {
        return W().In(p, [] { return dynamic_cast<HouseAds*>(engine::AdsNetwork::current.get().get()); });
    }
    std::string Showing(SessionPeer& p) {
        HouseAds* h = House(p);
        return h ? h->showing() : std::string();
    }
    AdsController::Counters Counters(SessionPeer& p) { return W().In(p, [] { return AdsController::counters.get(); }); }
    double PauseLeft(SessionPeer& p) { return W().In(p, [] { return AdsController::pauseLeft(); }); }
    int Coins(SessionPeer& p) { return W().In(p, [] { return LocalStore::currencyBalance(); }); }
    int Int(SessionPeer& p, const std::string& key) { return W().In(p, [&] { return engine::PlayerPrefs::GetInt(key, 0); }); }
    // A menu click: the shop's button there and the shop's Back home (both are breaks).
    void MenuClick(SessionPeer& p) {
        Press(p, kMenu + "/ShopButton");
        if (!Showing(p).empty()) return;  // the advertisement covers the shop's Back
        Press(p, kShop + "/BackButton");
    }
    void CloseAd(SessionPeer& p) { Press(p, kAdClose); }
    void OpenFreeCoins(SessionPeer& p) {
        Press(p, kMenu + "/ShopButton");
        Press(p, kShop + "/FreeCoinsButton");
        ASSERT_EQ(Current(p), "FreeMoneyScreen");
        Wait(1);  // its listeners are on from its second frame; the units are loaded by now
    }

    std::unique_ptr<SessionWorlds> worlds_;
};

TEST_F(AdsTest, InterstitialsKeepA190SecondPauseOnTheGameClock) {
    SessionPeer& p = Menu();
    // The pause runs from launch: nothing during the first 189 s.
    WaitUntilTime(p, 150);
    MenuClick(p);
    EXPECT_EQ(Counters(p).asked, 2);
    EXPECT_EQ(Counters(p).requested, 0);
    EXPECT_TRUE(Showing(p).empty());

    WaitUntilTime(p, 195);
    MenuClick(p);
    EXPECT_EQ(Showing(p), "Interstitial_Android");
    EXPECT_EQ(Current(p), "ShopScreen") << "the action goes on under the advertisement";
    Wait(HouseAds::Settings{}.showSeconds + 0.5);
    EXPECT_TRUE(Showing(p).empty());
    EXPECT_EQ(Counters(p).completed, 1);
    const double ended = W().In(p, [] { return AdsController::lastAdsShownTime.get(); });
    EXPECT_NEAR(ended, 195 + HouseAds::Settings{}.showSeconds, 0.5);

    // Two clicks 100 s apart after it: neither shows one.
    Press(p, kShop + "/BackButton");
    WaitUntilTime(p, ended + 100);
    MenuClick(p);
    EXPECT_TRUE(Showing(p).empty());
    EXPECT_GT(PauseLeft(p), 80);
    WaitUntilTime(p, ended + 189);
    MenuClick(p);
    EXPECT_TRUE(Showing(p).empty());
    // 190 s after it ended: the next click shows one.
    WaitUntilTime(p, ended + 190.1);
    EXPECT_EQ(PauseLeft(p), 0);
    MenuClick(p);
    EXPECT_EQ(Showing(p), "Interstitial_Android");
    EXPECT_EQ(Counters(p).shown, 2);
}

TEST_F(AdsTest, ARewardedVideoPaysOnlyWhenWatchedToTheEndAndEitherWayStartsThePause) {
    struct Case {
        bool closeEarly;
        int coins;
    };
    for (const Case c : {Case{false, 105}, Case{true, 100}}) {
        SCOPED_TRACE(c.closeEarly ? "closed 2 s in" : "watched");
        Fresh();
        SessionPeer& p = Menu();
        int finished = 0, failed = 0;
        W().In(p, [&] {
            AdsController::RewardedVideoFinished->Subscribe([&] { ++finished; });
            AdsController::RewardedVideoFailed->Subscribe([&] { ++failed; });
        });
        OpenFreeCoins(p);
        // Late enough that the pause from launch is over by the time it is looked at again.
        WaitUntilTime(p, 150);
        Press(p, kFree + "/MainWindow/WatchButton");
        EXPECT_EQ(Showing(p), "Rewarded_Android");
        const double started = Now(p);
        if (c.closeEarly) {
            Wait(2);
            CloseAd(p);
        } else {
            // The close button is there all along; left alone the video runs to its end.
            Wait(HouseAds::Settings{}.showSeconds - 1);
            EXPECT_EQ(Showing(p), "Rewarded_Android");
            EXPECT_EQ(Coins(p), 100);
            Wait(1.25);
        }
        EXPECT_TRUE(Showing(p).empty());
        EXPECT_EQ(Coins(p), c.coins);
        EXPECT_EQ(finished, c.closeEarly ? 0 : 1);
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(Shown(p, kFree + "/RewardWindow"), !c.closeEarly);
        EXPECT_EQ(Shown(p, kFree + "/MainWindow"), c.closeEarly);
        EXPECT_EQ(Find(p, kFree + "/Balance")->GetComponent<engine::Text>()->text, std::to_string(c.coins));
        Wait(1.3);
        EXPECT_TRUE(Shown(p, kFree + "/MainWindow"));
        EXPECT_FALSE(Shown(p, kFree + "/RewardWindow"));
        EXPECT_EQ(Counters(p).completed, c.closeEarly ? 0 : 1);
        EXPECT_EQ(Counters(p).skipped, c.closeEarly ? 1 : 0);
        // The video started the pause anew: at 200 s (past the pause from launch) a break shows none.
        const double ended = W().In(p, [] { return AdsController::lastAdsShownTime.get(); });
        EXPECT_NEAR(ended - started, c.closeEarly ? 2 : HouseAds::Settings{}.showSeconds, 0.3);
        WaitUntilTime(p, 200);
        Press(p, kFree + "/BackButton");
        Press(p, kShop + "/BackButton");
        EXPECT_TRUE(Showing(p).empty());
        EXPECT_GT(PauseLeft(p), 0);
        EXPECT_EQ(Counters(p).paused, 2) << "the shop's button at launch, its Back now";
    }
}

TEST_F(AdsTest, ALowEndDeviceAsksForNoAdvertisementAndIsNotAskedForConsent) {
    struct Case {
        int memoryMB;
        bool lowEnd;
    };
    for (const Case c : {Case{1100, true}, Case{0, false}, Case{1200, false}}) {
        SCOPED_TRACE(c.memoryMB);
        Fresh();
        SessionPeer& p = Menu(0, [&] { Device::pose->systemMemorySize = c.memoryMB; });
        Wait(1);
        EXPECT_EQ(W().In(p, [] { return AdsController::IsLowEndCrashableDevice(); }), c.lowEnd);
        // The consent window's visibility is left as it was on a low-end device (hidden).
        EXPECT_EQ(Shown(p, kConsent), !c.lowEnd);
        if (!c.lowEnd) {
            Press(p, kConsent + "/YesButton");
            Wait(1);
        }
        EXPECT_EQ(House(p) && House(p)->isInitialized(), !c.lowEnd);
        WaitUntilTime(p, 200);
        MenuClick(p);
        EXPECT_EQ(Showing(p).empty(), c.lowEnd);
        if (!c.lowEnd) {
            CloseAd(p);
            continue;
        }
        EXPECT_EQ(Counters(p).requested, 0);
        // A rewarded video cannot be shown: the screen says so and pays nothing.
        Press(p, kMenu + "/ShopButton");
        Press(p, kShop + "/FreeCoinsButton");
        Wait(1);
        Press(p, kFree + "/MainWindow/WatchButton");
        W().Step();
        EXPECT_TRUE(Showing(p).empty());
        EXPECT_TRUE(Shown(p, kFree + "/FailedLoadWindow"));
        EXPECT_FALSE(Shown(p, kFree + "/MainWindow"));
        EXPECT_EQ(Coins(p), 100);
        Wait(1.5);
        EXPECT_TRUE(Shown(p, kFree + "/MainWindow"));
    }
}

TEST_F(AdsTest, TheConsentIsAskedOnceStoredAndGivenToTheNetworkBeforeItStarts) {
    struct Case {
        const char* button;
        int answer;
        engine::AdConsentAnswer given;
    };
    for (const Case c : {Case{"YesButton", 1, engine::AdConsentAnswer::Allowed}, Case{"NoButton", -1, engine::AdConsentAnswer::Refused}}) {
        SCOPED_TRACE(c.button);
        Fresh();
        SessionPeer& p = Menu(0);
        const double up = Now(p);
        EXPECT_FALSE(Shown(p, kConsent));
        WaitUntilTime(p, up + 0.2);
        EXPECT_FALSE(Shown(p, kConsent)) << "asked 0.3 s after the menu";
        Wait(0.5);
        ASSERT_TRUE(Shown(p, kConsent));
        // Not started before the player answered.
        EXPECT_FALSE(House(p) && House(p)->isInitialized());
        Press(p, kConsent + "/" + std::string(c.button));
        EXPECT_FALSE(Shown(p, kConsent));
        EXPECT_EQ(Int(p, "AdsGDPRConsent"), c.answer);
        Wait(1);
        ASSERT_TRUE(House(p));
        EXPECT_TRUE(House(p)->isInitialized());
        EXPECT_EQ(House(p)->consent(), c.given);
        // The next visit to the menu does not ask again.
        W().In(p, [] { engine::SceneManager::LoadScene("MainMenu"); });
        Wait(1.5);
        EXPECT_EQ(Current(p), "MainMenuScreen");
        EXPECT_FALSE(Shown(p, kConsent));
    }
}

TEST_F(AdsTest, AFailedLoadIsRetried60Point3SecondsLater) {
    // The house network has no advertisement for the first two loads (both units).
    SessionPeer& p = Menu(1, [] { HouseAds::settings->failNextLoads = 2; });
    Wait(1);
    ASSERT_TRUE(House(p) && House(p)->isInitialized());
    const double failedAt = Now(p);
    EXPECT_FALSE(House(p)->IsLoaded("Rewarded_Android"));
    EXPECT_FALSE(House(p)->IsLoaded("Interstitial_Android"));
    WaitUntilTime(p, failedAt + 59.5);
    EXPECT_FALSE(House(p)->IsLoaded("Rewarded_Android"));
    // 60.3 s after the failure the load goes again and takes its half second.
    WaitUntilTime(p, failedAt + 60.3 + HouseAds::Settings{}.loadSeconds + 0.5);
    EXPECT_TRUE(House(p)->IsLoaded("Rewarded_Android"));
    EXPECT_TRUE(House(p)->IsLoaded("Interstitial_Android"));
}

TEST_F(AdsTest, TheRatingPromptAsksOnEveryFifthMenuStartUntilNever) {
    struct Case {
        int before;                 // menu starts counted before this one
        const char* platform;
        bool shown;
    };
    for (const Case c : {Case{3, "android", false}, Case{4, "android", true}, Case{5, "android", false}, Case{9, "desktop", true},
                         Case{4, "ios", false}}) {
        SCOPED_TRACE(std::to_string(c.before + 1) + " on " + c.platform);
        Fresh();
        SessionPeer& p = Menu(1, [&] {
            engine::PlayerPrefs::SetInt("MenuLaunchesCount", c.before);
            Device::pose->platform = std::string(c.platform) == "ios"       ? engine::RuntimePlatform::IPhonePlayer
                                     : std::string(c.platform) == "android" ? engine::RuntimePlatform::Android
                                                                            : engine::RuntimePlatform::LinuxPlayer;
        });
        EXPECT_EQ(Int(p, "MenuLaunchesCount"), c.before + 1);
        // The iPhone's store page is empty in this build: no question there.
        EXPECT_EQ(Shown(p, kRate), c.shown);
    }
    // Later hides it and the count goes on; Yes opens the store page; Never ends the counting.
    Fresh();
    std::vector<std::string> opened;
    SessionPeer& p = Menu(1, [&] {
        engine::PlayerPrefs::SetInt("MenuLaunchesCount", 4);
        LinkOpener::launcher = [&](const std::string& u) { return opened.push_back(u), true; };
    });
    ASSERT_TRUE(Shown(p, kRate));
    Press(p, kRate + "/Window/LaterButton");
    EXPECT_FALSE(Shown(p, kRate));
    for (int start = 6; start <= 10; ++start) {
        W().In(p, [] { engine::SceneManager::LoadScene("MainMenu"); });
        Wait(0.5);
        EXPECT_EQ(Int(p, "MenuLaunchesCount"), start);
    }
    ASSERT_TRUE(Shown(p, kRate));
    Press(p, kRate + "/Window/YesButton");
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=org.example.pocketarena"});
    W().In(p, [] { engine::PlayerPrefs::SetInt("MenuLaunchesCount", 14); });
    W().In(p, [] { engine::SceneManager::LoadScene("MainMenu"); });
    Wait(0.5);
    ASSERT_TRUE(Shown(p, kRate));
    Press(p, kRate + "/Window/NeverButton");
    EXPECT_EQ(Int(p, "NeverAskRate"), 1);
    for (int i = 0; i < 5; ++i) {
        W().In(p, [] { engine::SceneManager::LoadScene("MainMenu"); });
        Wait(0.5);
        EXPECT_FALSE(Shown(p, kRate));
    }
    EXPECT_EQ(Int(p, "MenuLaunchesCount"), 15);
}

TEST_F(AdsTest, TheLevelBarGoesByTheTotalExperience) {
    SessionPeer& p = Menu(1, [] { engine::PlayerPrefs::SetInt("PlayerExp", 36); });
    auto bar = [&] { return Find(p, kMenu + "/LevelWidget/Bar/Fill")->GetComponent<engine::RectTransform>(); };
    auto level = [&] { return Find(p, kMenu + "/LevelWidget/Level")->GetComponent<engine::Text>()->text; };
    const float w = bar()->sizeDelta.x;
    ASSERT_GT(w, 0);
    // 36 of level 2's 60: 40 % short of full.
    EXPECT_EQ(level(), "2");
    EXPECT_NEAR(bar()->anchoredPosition.x, -0.4f * w, 1e-3);
    // 30 of 50: the experience as it is earned, through the one way to award it.
    W().In(p, [] {
        DataModel::instance->playerExpLevels = {50, 100};
        engine::PlayerPrefs::SetInt("PlayerExp", 29);
        StatisticsManager::AddExp(1);
    });
    EXPECT_EQ(level(), "1");
    EXPECT_NEAR(bar()->anchoredPosition.x, -0.4f * w, 1e-3);
    W().In(p, [] { StatisticsManager::AddExp(20); });
    EXPECT_EQ(level(), "2");
    EXPECT_NEAR(bar()->anchoredPosition.x, -0.5f * w, 1e-3) << "50 of 100: the total, not the part within the level";
}

TEST_F(AdsTest, TheDailyRewardPaysOncePerCalendarDay) {
    int day = 20270103;
    SessionPeer& p = Menu(1, [&] { DaillyRewardWidget::today = [&] { return day; }; });
    const std::string take = kMenu + "/DailyReward/TakeButton";
    ASSERT_TRUE(Shown(p, take));
    Press(p, take);
    EXPECT_EQ(Coins(p), 110);
    EXPECT_EQ(Int(p, "DailyRewardDay"), 20270103);
    EXPECT_FALSE(Shown(p, take));
    EXPECT_TRUE(Shown(p, kMenu + "/DailyReward/Taken"));
    // Later the same day, on another visit: nothing more.
    W().In(p, [] { engine::SceneManager::LoadScene("MainMenu"); });
    Wait(0.5);
    EXPECT_FALSE(Shown(p, take));
    // A clock set back a day pays nothing either; the next day pays again.
    for (const auto [d, pays] : {std::pair{20270102, false}, std::pair{20270104, true}}) {
        day = d;
        W().In(p, [] { engine::SceneManager::LoadScene("MainMenu"); });
        Wait(0.5);
        EXPECT_EQ(Shown(p, take), pays) << d;
    }
    Press(p, take);
    EXPECT_EQ(Coins(p), 120);
}

TEST_F(AdsTest, TheLinksToOurGamesComeFromTheConfigurationAndOnlyWhileItsAdvertisingIsOn) {
    std::vector<std::string> opened;
    SessionPeer& p = Menu(1, [&] { LinkOpener::launcher = [&](const std::string& u) { return opened.push_back(u), true; }; });
    const std::string win = kMenu + "/AppLinks/Window";
    AppsData doc;
    doc.Apps = {{"Ours", "", "https://apps.example.org/ours", "", "org.example.pocketarena"},
                {"Racer", "", "market://details?id=org.example.racer", "", "org.example.racer"},
                {"Plain", "", "http://apps.example.org/plain", "", "org.example.plain"},
                {"Farm", "", "https://apps.example.org/farm", "", "org.example.farm"},
                {"NoLink", "", "", "itms-apps://apps.example.org/x", "org.example.nolink"}};
    for (bool active : {false, true}) {
        SCOPED_TRACE(active);
        doc.isAdsActive = active;
        W().In(p, [&] { NetworkManager::ConfigsLoaded->Raise(doc); });
        EXPECT_EQ(Shown(p, win), active);
    }
    EXPECT_TRUE(Shown(p, win + "/Apps/App_org.example.racer"));
    EXPECT_TRUE(Shown(p, win + "/Apps/App_org.example.farm"));
    EXPECT_FALSE(Find(p, win + "/Apps/App_org.example.pocketarena")) << "not our own";
    EXPECT_FALSE(Find(p, win + "/Apps/App_org.example.plain")) << "not plain http";
    EXPECT_FALSE(Find(p, win + "/Apps/App_org.example.nolink")) << "no link for this platform";
    EXPECT_EQ(Find(p, win + "/Apps/App_org.example.racer/Name")->GetComponent<engine::Text>()->text, "Racer");
    Press(p, win + "/Apps/App_org.example.racer");
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=org.example.racer"});
    // Closed: not for the rest of the process, whatever the next document says.
    Press(p, win + "/CloseButton");
    EXPECT_FALSE(Shown(p, kMenu + "/AppLinks"));
    W().In(p, [] { engine::SceneManager::LoadScene("MainMenu"); });
    Wait(0.5);
    W().In(p, [&] { NetworkManager::ConfigsLoaded->Raise(doc); });
    EXPECT_FALSE(Shown(p, win));
}

}  // namespace
