// Device queries: language from the locale, memory from /proc/meminfo, per-world overrides.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/World.h"
#include "engine/platform/device/Application.h"
#include "engine/platform/device/Screen.h"
#include "engine/platform/device/SystemInfo.h"

namespace engine {
namespace {

// The rows fix how a locale is cut up: encoding and modifier are ignored, letter case does not
// matter, and '-' separates as well as '_'. Only Chinese needs the region, to choose between its
// two scripts. An empty locale counts as English like "C", but "_RU", with a region and no
// language, is Unknown.
TEST(Application, LanguageFromLocale) {
    struct Row { const char* locale; SystemLanguage expected; };
    const Row rows[] = {
        {"ru_RU.UTF-8", SystemLanguage::Russian},   {"en_US.UTF-8", SystemLanguage::English},
        {"de_DE@euro", SystemLanguage::German},      {"pt_BR", SystemLanguage::Portuguese},
        {"es", SystemLanguage::Spanish},             {"FR-ca", SystemLanguage::French},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional}, {"zh_CN", SystemLanguage::ChineseSimplified},
        {"C", SystemLanguage::English},              {"C.UTF-8", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},          {"", SystemLanguage::English},
        {"xx_YY", SystemLanguage::Unknown},          {"_RU", SystemLanguage::Unknown},
    };
    for (const Row& r : rows) EXPECT_EQ(Application::LanguageFromLocale(r.locale), r.expected) << r.locale;
}

TEST(Application, SystemLanguagePrefersLcAllOverLang) {
    World world;
    WorldScope s(world);
    const char* oldAll = std::getenv("LC_ALL");
    // Copied at once, because the setenv below may invalidate the pointer from getenv. After that
    // `oldAll` serves only to tell whether the variable was set.
    std::string keepAll = oldAll ? oldAll : "";
    setenv("LANG", "en_GB.UTF-8", 1);
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Russian);
    unsetenv("LC_ALL");
    // LC_MESSAGES is cleared too, so that LANG alone is left to decide the answer.
    unsetenv("LC_MESSAGES");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::English);
    if (oldAll) setenv("LC_ALL", keepAll.c_str(), 1);
}

// The value is in kB and is divided by 1024, rounding down: 16314700 / 1024 is 15932.3, giving
// 15932, and 1843200 gives exactly 1800. The line may stand anywhere in the text. A missing
// number, a unit other than kB or no such line at all gives 0.
TEST(SystemInfo, ParsesMemTotal) {
    struct Row { const char* text; int mb; };
    const Row rows[] = {
        {"MemTotal:       16314700 kB\nMemFree: 1 kB\n", 15932},
        {"MemFree: 5 kB\nMemTotal: 1843200 kB\n", 1800},
        {"MemTotal: kB\n", 0},
        {"MemTotal: 123 MB\n", 0},
        {"nothing here", 0},
    };
    for (const Row& r : rows) EXPECT_EQ(SystemInfo::ParseMemTotalMB(r.text), r.mb) << r.text;
}

TEST(SystemInfo, RealMachineAndOverridesPerWorld) {
    // Both worlds live through the whole test, while the scopes decide which one the static
    // queries speak for.
    World phone, desktop;
    {
        WorldScope s(desktop);
        EXPECT_GT(SystemInfo::systemMemorySize(), 0);
        EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
        EXPECT_FALSE(Application::isMobilePlatform());
        EXPECT_EQ(SystemInfo::graphicsDeviceName(), SystemInfo::headlessGraphicsDeviceName);
        EXPECT_FALSE(Application::version().empty());
        EXPECT_NE(Application::identifier().find('.'), std::string::npos);
    }
    {
        WorldScope s(phone);
        // Overrides belong to the current world, so this write must stay invisible to `desktop`.
        Application::overrides().platform = RuntimePlatform::Android;
        Application::overrides().systemMemorySize = 1799;
        SystemInfo::SetGraphicsDeviceName("Mali-400 MP");
        EXPECT_TRUE(Application::isMobilePlatform());
        // The override is returned as it stands, in place of the size measured on the machine.
        EXPECT_EQ(SystemInfo::systemMemorySize(), 1799);
        EXPECT_EQ(SystemInfo::graphicsDeviceName(), "Mali-400 MP");
    }
    // Back in the first world after `phone` was changed: if any of these settings were shared
    // between worlds, the two checks below would see Android or the Mali name.
    WorldScope s(desktop);
    EXPECT_FALSE(Application::isMobilePlatform());
    EXPECT_EQ(SystemInfo::graphicsDeviceName(), SystemInfo::headlessGraphicsDeviceName);
}

TEST(Screen, HeadlessSizeIsSettableAndNeverZero) {
    World world;
    WorldScope s(world);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    // Zero and negative sizes are both raised to 1, so code that divides by the width or height,
    // as an aspect ratio does, has no zero to meet.
    Screen::SetSize(0, -5);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
}

}  // namespace
}  // namespace engine
