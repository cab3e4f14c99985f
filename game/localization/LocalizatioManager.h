// The interface's language: English or Russian, picked from the system language (or the
// player's setting, or --lang) and served by key from the built-in tables, with a font each.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/WorldLocal.h"
#include "game/data/GameEnums.h"

namespace game {

struct LocFont {
    ENGINE_STRUCT(LocFont)
    std::string font = "DejaVuSans";
};

class LocalizatioManager : public engine::Behaviour {
    ENGINE_COMPONENT(LocalizatioManager, engine::Behaviour)

    using Table = std::unordered_map<std::string, std::string>;

    // The preferences key of the player's choice on the settings screen: 0 English, 1 Russian;
    // absent while he has not chosen (the system language decides).
    static constexpr std::string_view LanguagePrefKey = "Language";

    LocFont EnFont;
    LocFont RuFont;

    static inline engine::WorldLocal<LocalizatioManager*> instance{nullptr};
    static inline engine::WorldLocal<LanguageKey> currentLangKey{LanguageKey::English};
    static inline engine::WorldLocal<const Table*> currentLocDic{nullptr};
    // --lang for this run: above the setting and the system language.
    static inline engine::WorldLocal<std::optional<LanguageKey>> languageOverride;
    // Raised after the language changed, so shown labels fetch their text again.
    static inline engine::WorldLocal<engine::Event<>> LanguageChanged;

    static const Table& localizedStringsEnglish();
    static const Table& localizedStringsRussian();

    static void SetLanguageKey(LanguageKey key);
    static std::string GetStringByKey(std::string_view key);
    static bool HasKey(std::string_view key);
    // The font of the current language; without a manager, the family both tables draw in.
    static std::string GetLocalizedFont();
    // What start-up picks: --lang, else the player's setting, else the system language.
    static LanguageKey ChosenLanguage();
    // The settings screen: store the player's choice and switch to it at once.
    static void ChooseLanguage(LanguageKey key);
    static const char* LanguageCode(LanguageKey key) { return key == LanguageKey::Russian ? "ru" : "en"; }

    // On creation: the first one registers and survives scene loads; every one picks the language.
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
