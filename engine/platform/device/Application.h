// What the game knows about the program and the platform it runs on.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/WorldLocal.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

enum class SystemLanguage {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English,
    Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian,
    Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian,
    Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified,
    ChineseTraditional, Unknown
};

// Values a world reports instead of the real ones: tests and bots pose as a phone this way.
struct DeviceOverrides {
    std::optional<RuntimePlatform> platform;
    std::optional<std::string> locale;  // as in LANG, e.g. "ru_RU.UTF-8"
    std::optional<int> systemMemorySize;
    std::optional<std::string> graphicsDeviceName;
    std::optional<std::string> version;
    std::optional<std::string> identifier;
};

struct Application {
    static RuntimePlatform platform();
    // Android or iPhone.
    static bool isMobilePlatform();
    // From LC_ALL, LC_MESSAGES or LANG, in that order; English for the plain "C" locale.
    static SystemLanguage systemLanguage();
    static std::string version();
    static std::string identifier();

    // The language a locale name such as "pt_BR.UTF-8" or "zh_TW" stands for.
    static SystemLanguage LanguageFromLocale(std::string_view locale);
    // The current world's overrides.
    static DeviceOverrides& overrides();

private:
    static inline WorldLocal<DeviceOverrides> overrides_{};
};

}  // namespace engine
