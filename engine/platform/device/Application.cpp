/*
 * Answers questions about the running program: platform, language, version and identifier. Each
 * answer comes from the current world's overrides if that field is set there, and otherwise from
 * the build's macros or, for the language, from the environment. Both sources of a locale name go
 * through LanguageFromLocale, so an overridden locale is read by the same rules as a real one.
 */
#include "engine/platform/device/Application.h"

#include <cctype>
#include <cstdlib>
#include <utility>

#include "engine/core/World.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#ifndef GAME_APP_VERSION
// Used when the build does not define a version of its own.
#define GAME_APP_VERSION "0.0.0"
#endif
#ifndef GAME_APP_IDENTIFIER
#define GAME_APP_IDENTIFIER "org.example.pocketarena"
#endif

namespace engine {

namespace {
// Null when there is no current world; the callers then go straight to the real values, so they
// can be asked before a world exists.
DeviceOverrides* CurrentOverrides() {
    return World::Current() ? &Application::overrides() : nullptr;
}

std::string EnvLocale() {
    // A variable that is set but empty counts as unset: with LC_ALL="" and LANG="de_DE.UTF-8" the
    // result is the LANG value.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return {};
}
}  // namespace

DeviceOverrides& Application::overrides() { return overrides_.get(); }

RuntimePlatform Application::platform() {
    // The override is settled at run time, the rest at compile time. Android has its own branch
    // first, as it would otherwise end in the Linux fallback.
    if (auto* o = CurrentOverrides(); o && o->platform) return *o->platform;
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return RuntimePlatform::IPhonePlayer;
#else
    return RuntimePlatform::OSXPlayer;
#endif
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

bool Application::isMobilePlatform() {
    // Asks platform() and not the macros, so a world posing as a phone counts as mobile.
    RuntimePlatform p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

SystemLanguage Application::systemLanguage() {
    // An override that is present but empty still wins over the environment, and reads as English.
    if (auto* o = CurrentOverrides(); o && o->locale) return LanguageFromLocale(*o->locale);
    return LanguageFromLocale(EnvLocale());
}

std::string Application::version() {
    if (auto* o = CurrentOverrides(); o && o->version) return *o->version;
    return GAME_APP_VERSION;
}

std::string Application::identifier() {
    if (auto* o = CurrentOverrides(); o && o->identifier) return *o->identifier;
    return GAME_APP_IDENTIFIER;
}

// Splits the name into a lower-case language and an upper-case region and stops at the first other
// character. "pt_BR.UTF-8" gives "pt" and "BR", then Portuguese from the table. The region matters
// for Chinese alone.
SystemLanguage Application::LanguageFromLocale(std::string_view locale) {
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return SystemLanguage::English;
    std::string lang, region;
    std::size_t i = 0;
    // The casts are needed because std::isalpha is undefined for negative char values, which bytes
    // above 127 can be.
    for (; i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i)
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i])));
    if (i < locale.size() && (locale[i] == '_' || locale[i] == '-'))
        for (++i; i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i)
            region += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i])));
    // Handled before the table because one code maps to two results: "zh_TW" is Traditional, while
    // "zh_CN" and a bare "zh" are Simplified.
    if (lang == "zh") {
        if (region == "TW" || region == "HK" || region == "MO") return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    }
    // Several codes may share a language, such as "he" and "iw", or "no", "nb" and "nn".
    static constexpr std::pair<const char*, SystemLanguage> table[] = {
        {"af", SystemLanguage::Afrikaans}, {"ar", SystemLanguage::Arabic}, {"eu", SystemLanguage::Basque},
        {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian}, {"ca", SystemLanguage::Catalan},
        {"cs", SystemLanguage::Czech}, {"da", SystemLanguage::Danish}, {"nl", SystemLanguage::Dutch},
        {"en", SystemLanguage::English}, {"et", SystemLanguage::Estonian}, {"fo", SystemLanguage::Faroese},
        {"fi", SystemLanguage::Finnish}, {"fr", SystemLanguage::French}, {"de", SystemLanguage::German},
        {"el", SystemLanguage::Greek}, {"he", SystemLanguage::Hebrew}, {"iw", SystemLanguage::Hebrew},
        {"hu", SystemLanguage::Hungarian}, {"is", SystemLanguage::Icelandic}, {"id", SystemLanguage::Indonesian},
        {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian}, {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean}, {"lv", SystemLanguage::Latvian}, {"lt", SystemLanguage::Lithuanian},
        {"no", SystemLanguage::Norwegian}, {"nb", SystemLanguage::Norwegian}, {"nn", SystemLanguage::Norwegian},
        {"pl", SystemLanguage::Polish}, {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
        {"ru", SystemLanguage::Russian}, {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
        {"hr", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak}, {"sl", SystemLanguage::Slovenian},
        {"es", SystemLanguage::Spanish}, {"sv", SystemLanguage::Swedish}, {"th", SystemLanguage::Thai},
        {"tr", SystemLanguage::Turkish}, {"uk", SystemLanguage::Ukrainian}, {"vi", SystemLanguage::Vietnamese},
    };
    // The whole code must match, so "fil" is not taken for "fi" and ends as Unknown.
    for (const auto& [code, language] : table)
        if (lang == code) return language;
    return SystemLanguage::Unknown;
}

}  // namespace engine
