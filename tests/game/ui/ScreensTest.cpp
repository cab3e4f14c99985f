// The screen manager's way back, and the link opener's checks, in worlds of their own.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/ui/BaseScreen.h"
#include "game/ui/LinkOpener.h"
#include "game/ui/ScreenManager.h"

using namespace game;
using engine::GameObject;

namespace {

// Screens and shared panels are switched through a ScreenManager and checked by the active flags
// of their objects, while addresses go to LinkOpener::Open with either a recording launcher or a
// script placed first on the PATH. ScreensWorld serves the screen tests. Its scope opens on the
// world before the constructor body creates the manager, because GameObject::Create is given no
// world, and it closes before the world is destroyed. The link tests open a world and a scope of
// their own in the same order.
struct ScreensWorld {
    engine::World world;
    engine::WorldScope scope{world};
    ScreenManager* manager = nullptr;
    // Hides the object only after the component is on it. It neither sets isActive nor tells the
    // manager, so a test must name its starting screen itself.
    BaseScreen* Make(const char* name, bool shown) {
        GameObject* o = GameObject::Create(name);
        auto* s = o->AddComponent<BaseScreen>();
        if (!shown) o->SetActive(false);
        return s;
    }
    ScreensWorld() { manager = GameObject::Create("Screens")->AddComponent<ScreenManager>(); }
};

TEST(ScreenManagerTest, BackReturnsThroughEveryScreenTheWayItCame) {
    ScreensWorld w;
    BaseScreen* a = w.Make("A", true);
    BaseScreen* b = w.Make("B", false);
    BaseScreen* c = w.Make("C", false);
    // Assigned directly, so nothing comes before A, and the two ShowScreen calls build the path A,
    // B, C that the back presses retrace.
    w.manager->currentScreen = a;
    w.manager->ShowScreen(b);
    w.manager->ShowScreen(c);
    EXPECT_TRUE(c->gameObject()->activeSelf() && c->isActive);
    EXPECT_FALSE(a->gameObject()->activeSelf() || b->gameObject()->activeSelf() || a->isActive || b->isActive);

    c->OnBackButtonClick();
    EXPECT_EQ(w.manager->currentScreen.get(), b);
    EXPECT_TRUE(b->gameObject()->activeSelf() && b->isActive);
    EXPECT_FALSE(c->gameObject()->activeSelf() || c->isActive);

    // Returning to B must not have made C its way back: a second press has to reach A, or the two
    // screens would bounce between each other.
    b->OnBackButtonClick();
    EXPECT_EQ(w.manager->currentScreen.get(), a);
    EXPECT_TRUE(a->gameObject()->activeSelf() && a->isActive);
    EXPECT_FALSE(b->gameObject()->activeSelf());
}

TEST(ScreenManagerTest, SharedPanelsSwitchOnAndOff) {
    ScreensWorld w;
    GameObject* busy = GameObject::Create("Busy");
    GameObject* coins = GameObject::Create("Coins");
    // Both panels start hidden, so finding them active later proves that the calls showed them.
    busy->SetActive(false);
    coins->SetActive(false);
    w.manager->loadingIndicator = busy;
    w.manager->notEnoughMoneyPanel = coins;
    w.manager->ShowLoading(true);
    w.manager->ShowNotEnoughMoneyPanel(true);
    EXPECT_TRUE(busy->activeSelf() && coins->activeSelf());
    w.manager->ShowLoading(false);
    w.manager->HideNotEnoughMoneyPanel();
    EXPECT_FALSE(busy->activeSelf() || coins->activeSelf());
}

TEST(LinkOpenerTest, OnlyHttpsAndStoreLinksReachTheOpener) {
    engine::World world;
    engine::WorldScope scope(world);
    std::vector<std::string> opened;
    // Records the address instead of starting anything. It returns true, so a false from Open
    // comes from its own checks and not from a failed launch.
    LinkOpener::launcher = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/privacy", true},
        {"HTTPS://example.org", true},
        {"https://example.org/a?b=c&d=e#f", true},
        {"market://details?id=org.example.game", true},
        {"itms-apps://apps.example.org/app/id123", true},
        {"http://example.org", false},
        {"market://", false},
        {"market://details?id=a\"b", false},
        {"intent://details#Intent;end", false},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://example.org/a b", false},
        {"https://example.org/$(reboot)`x`", false},
        {"https://example.org/\"; rm -rf ~", false},
        {"https://example.org/\n--help", false},
        {"--help https://example.org", false},
        {"ftp://example.org", false},
    };
    for (auto [url, ok] : cases) {
        // Emptied for each address, so the count is this case's own: one launch if accepted, none
        // if refused.
        opened.clear();
        EXPECT_EQ(LinkOpener::Open(url), ok) << url;
        EXPECT_EQ(opened.size(), ok ? 1u : 0u) << url;
    }
    // 20 characters plus 3000 make 3020, all of a permitted kind, so the length alone is the
    // reason to refuse.
    EXPECT_FALSE(LinkOpener::Open(std::string("https://example.org/") + std::string(3000, 'a')));
}

TEST(LinkOpenerTest, TheSystemOpenerGetsTheAddressAsItsOnlyArgumentWithNoShell) {
    namespace fs = std::filesystem;
    // The process id keeps test runs side by side out of each other's folder. Leftovers are
    // removed first, since an old "seen" file would end the wait below too early.
    const fs::path dir = fs::temp_directory_path() / ("link-opener-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A stand-in opener first on the PATH: it writes down how many arguments it got and the first.
    {
        std::ofstream script(dir / "xdg-open");
        // The script writes to seen.tmp and then renames it, so the wait for "seen" cannot find a
        // half-written file.
        script << "#!/bin/sh\nprintf '%s\\n%s\\n' \"$#\" \"$1\" > \"" << (dir / "seen.tmp").string() << "\"\n"
               << "mv \"" << (dir / "seen.tmp").string() << "\" \"" << (dir / "seen").string() << "\"\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    // Copied into a string before setenv, which may invalidate the pointer that getenv returned.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    engine::World world;
    engine::WorldScope scope(world);
    // A shell would act on &, ;, | and $(...), and would then create the file "pwned". ${IFS}
    // takes the place of a space, which Open would refuse.
    const std::string url = "https://example.org/a?b=1&c=$(touch${IFS}" + (dir / "pwned").string() + ");d|e";
    const bool started = LinkOpener::Open(url);
    // Put back before the ASSERT, which leaves the test at once when it fails.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(started);
    // The script runs in a process of its own, so its result is awaited for up to 500 times 10 ms,
    // about 5 seconds. If it never comes, both lines read empty and the checks below fail.
    for (int i = 0; i < 500 && !fs::exists(dir / "seen"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream seen(dir / "seen");
    std::string count, first;
    std::getline(seen, count);
    std::getline(seen, first);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(first, url);
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    fs::remove_all(dir);
}

}  // namespace
