// A game killed with SIGKILL at any moment loses at most the profile change it was writing:
// a writer process changes the profile through the game's store and prints each change once
// saved; it is killed again and again, and every restart must find the last printed change
// (or the one after it, caught in flight) and never a purchase without its price paid.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "DataTestSupport.h"
#include "engine/platform/PreferencesStore.h"

namespace {

// The profile after changes 0..n, as the writer makes them.
struct Expected {
    std::string name;
    int coins = -1;
    std::string selected;
    long lastPurchase = -1;
};

Expected After(long n) {
    Expected e;
    for (long i = 0; i <= n; ++i) {
        switch (i % 4) {
            case 0: e.name = "P" + std::to_string(i); break;
            case 1: e.coins = 100000 + static_cast<int>(i); break;
            case 2: e.selected = "C" + std::to_string(i); break;
            case 3:
                e.coins -= 5;
                e.lastPurchase = i;
                break;
        }
    }
    return e;
}

bool Matches(engine::PreferencesStore& s, long n, std::string& why) {
    const Expected e = After(n);
    if (s.GetString("PlayerName") != e.name) why = "name " + s.GetString("PlayerName") + " not " + e.name;
    else if (s.GetInt("Currency", -1) != e.coins) why = "coins " + std::to_string(s.GetInt("Currency", -1));
    else if (s.GetString("SelectedPlayer") != e.selected) why = "selection " + s.GetString("SelectedPlayer");
    else {
        for (long i = 3; i <= n + 4; i += 4) {
            const bool bought = s.GetInt("I" + std::to_string(i) + "_") == 1;
            if (bought != (i <= e.lastPurchase)) {
                why = "item I" + std::to_string(i) + (bought ? " bought" : " not bought");
                return false;
            }
        }
        return true;
    }
    return false;
}

struct Writer {
    pid_t pid = -1;
    FILE* out = nullptr;
};

Writer Start(const std::string& profile, long first, const char* mode = nullptr) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    Writer w;
    w.pid = fork();
    if (w.pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        const std::string from = std::to_string(first);
        execl(PROFILE_WRITER_PATH, PROFILE_WRITER_PATH, profile.c_str(), from.c_str(), "100000", mode, nullptr);
        _exit(127);
    }
    close(fds[1]);
    w.out = fdopen(fds[0], "r");
    return w;
}

TEST(ProfileKill, EveryRestartFindsTheLastSavedChangeAndNoUnpaidPurchase) {
    datatest::DeviceWorld device;  // only for its fresh profile directory
    const std::string profile = device.profileDir().string();
    std::mt19937 random(20261224);
    long saved = -1;  // the last change a writer reported saved
    int purchasesSeen = 0;
    constexpr int kKills = 40;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        Writer w = Start(profile, saved + 1);
        ASSERT_GT(w.pid, 0);
        ASSERT_NE(w.out, nullptr);
        // Let it report a few changes (or none: it may die while it opens the profile), then shoot
        // it somewhere inside the next ones.
        const int reports = std::uniform_int_distribution<int>(0, 6)(random);
        long n = 0;
        for (int r = 0; r < reports && std::fscanf(w.out, "%ld", &n) == 1; ++r) saved = n;
        usleep(std::uniform_int_distribution<int>(0, 2500)(random));
        ::kill(w.pid, SIGKILL);
        int status = 0;
        waitpid(w.pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << status;
        while (std::fscanf(w.out, "%ld", &n) == 1) saved = n;  // printed before it died
        fclose(w.out);

        std::string notice;
        auto store = engine::PreferencesStore::Open(profile, &notice);
        ASSERT_TRUE(notice.empty()) << notice;
        std::string whyNotLast, whyNotNext;
        const bool last = Matches(*store, saved, whyNotLast);
        const bool next = !last && Matches(*store, saved + 1, whyNotNext);
        ASSERT_TRUE(last || next) << "after change " << saved << ": " << whyNotLast << "; " << whyNotNext;
        if (next) ++saved;  // it was on the disk, only not yet printed
        purchasesSeen = static_cast<int>(After(saved).lastPurchase / 4);
    }
    EXPECT_GT(saved, kKills);  // the writers got on with it
    EXPECT_GT(purchasesSeen, 3);
}

// The shop's Buy, killed anywhere: the coins, the bought flag, the applied choice and the
// experience of a purchase are all on the disk or none of them.
TEST(ProfileKill, AShopPurchaseLandsWholeOrNotAtAll) {
    datatest::DeviceWorld device;
    const std::string profile = device.profileDir().string();
    std::mt19937 random(20270104);
    long saved = -1;
    for (int kill = 0; kill < 30; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        Writer w = Start(profile, saved + 1, "shop");
        ASSERT_GT(w.pid, 0);
        ASSERT_NE(w.out, nullptr);
        const int reports = std::uniform_int_distribution<int>(0, 5)(random);
        long n = 0;
        for (int r = 0; r < reports && std::fscanf(w.out, "%ld", &n) == 1; ++r) saved = n;
        usleep(std::uniform_int_distribution<int>(0, 2500)(random));
        ::kill(w.pid, SIGKILL);
        int status = 0;
        waitpid(w.pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << status;
        while (std::fscanf(w.out, "%ld", &n) == 1) saved = n;
        fclose(w.out);
        auto store = engine::PreferencesStore::Open(profile);
        // Purchases 0..k are on the disk, k one of saved and saved + 1.
        long k = saved;
        if (store->GetInt("S" + std::to_string(saved + 1) + "_") == 1) ++k;
        if (k < 0 && !store->HasKey("Currency")) continue;  // killed before the first balance
        const long bought = k + 1;
        EXPECT_EQ(store->GetInt("Currency", -1), 100000 - 7 * bought) << "purchases " << bought;
        EXPECT_EQ(store->GetInt("PlayerExp"), 3 * bought) << "purchases " << bought;
        EXPECT_EQ(store->GetString("SelectedPlayer"), k >= 0 ? "S" + std::to_string(k) : "");
        for (long i = 0; i <= k + 2; ++i)
            ASSERT_EQ(store->GetInt("S" + std::to_string(i) + "_") == 1, i <= k) << "item S" << i;
        saved = k;
    }
    EXPECT_GT(saved, 10);
}

// The first run's coins and experience land together or not at all, wherever the kill falls.
TEST(ProfileKill, TheFirstRunsGiftsLandTogether) {
    datatest::DeviceWorld device;
    const std::string profile = device.profileDir().string();
    std::mt19937 random(20270103);
    int withGifts = 0;
    for (int kill = 0; kill < 40; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        Writer w = Start(profile, 0, "firstrun");
        ASSERT_GT(w.pid, 0);
        ASSERT_NE(w.out, nullptr);
        long n = 0;
        const int reports = std::uniform_int_distribution<int>(0, 3)(random);
        for (int r = 0; r < reports && std::fscanf(w.out, "%ld", &n) == 1; ++r) {
        }
        usleep(std::uniform_int_distribution<int>(0, 3000)(random));
        ::kill(w.pid, SIGKILL);
        int status = 0;
        waitpid(w.pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << status;
        fclose(w.out);
        auto store = engine::PreferencesStore::Open(profile);
        const bool coins = store->HasKey("Currency"), exp = store->GetInt("PlayerExp") > 0;
        ASSERT_EQ(coins, exp) << "coins " << store->GetInt("Currency", -1) << ", experience " << store->GetInt("PlayerExp");
        if (coins) {
            EXPECT_EQ(store->GetInt("Currency"), 10);
            EXPECT_EQ(store->GetInt("PlayerExp"), 1);
            ++withGifts;
        }
    }
    EXPECT_GT(withGifts, 0);
}

}  // namespace
