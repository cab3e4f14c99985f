/*
 * Picks the language, looks up texts and fonts for it and tells listeners when it is set. Awake
 * and ChooseLanguage both end in SetLanguageKey, which switches the table and raises the event.
 * The lookups are static and work before any component exists, with English texts and the default
 * font.
 */
#include "game/localization/LocalizatioManager.h"

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/device/Application.h"
#include "game/localization/LocalizationTables.h"

namespace game {

ENGINE_REGISTER(LocFont) { t.Field("font", &LocFont::font); }

ENGINE_REGISTER(LocalizatioManager) {
    t.Field("EnFont", &LocalizatioManager::EnFont);
    t.Field("RuFont", &LocalizatioManager::RuFont);
}

namespace {
LocalizatioManager::Table Build(const std::vector<LocEntry>& entries) {
    return LocalizatioManager::Table(entries.begin(), entries.end());
}
}  // namespace

// Built once on first use and never changed, so sharing them between worlds is safe.
const LocalizatioManager::Table& LocalizatioManager::localizedStringsEnglish() {
    static const Table table = Build(LocalizedStringsEnglish());
    return table;
}

const LocalizatioManager::Table& LocalizatioManager::localizedStringsRussian() {
    static const Table table = Build(LocalizedStringsRussian());
    return table;
}

// The key and the table are set before the event is raised, so listeners that look up their texts
// in response already get the new language.
void LocalizatioManager::SetLanguageKey(LanguageKey key) {
    currentLangKey = key;
    if (key == LanguageKey::English) currentLocDic = &localizedStringsEnglish();
    else if (key == LanguageKey::Russian) currentLocDic = &localizedStringsRussian();
    LanguageChanged.get().Raise();
}

std::string LocalizatioManager::GetStringByKey(std::string_view key) {
    // Until a language is set there is no current table, and English stands in.
    const Table* dic = currentLocDic.get() ? currentLocDic.get() : &localizedStringsEnglish();
    auto it = dic->find(std::string(key));
    // A missing key gives a visible text, not an empty one or an error.
    return it == dic->end() ? std::string("not found") : it->second;
}

bool LocalizatioManager::HasKey(std::string_view key) {
    // The English table decides, whatever the current language is.
    return localizedStringsEnglish().count(std::string(key)) > 0;
}

std::string LocalizatioManager::GetLocalizedFont() {
    LocalizatioManager* m = instance;
    // Without an instance there are no configured fonts, so the default of a fresh LocFont is
    // used.
    if (!m) return LocFont{}.font;
    return currentLangKey.get() == LanguageKey::Russian ? m->RuFont.font : m->EnFont.font;
}

LanguageKey LocalizatioManager::ChosenLanguage() {
    // The order of precedence is the override, then the stored choice, then the system language.
    if (languageOverride.get()) return *languageOverride.get();
    // The default -1 marks a missing choice; it and any number that is neither language fall
    // through to the system language.
    const int stored = engine::PlayerPrefs::GetInt(LanguagePrefKey, -1);
    if (stored == static_cast<int>(LanguageKey::English) || stored == static_cast<int>(LanguageKey::Russian))
        return static_cast<LanguageKey>(stored);
    return engine::Application::systemLanguage() == engine::SystemLanguage::Russian ? LanguageKey::Russian
                                                                                     : LanguageKey::English;
}

void LocalizatioManager::ChooseLanguage(LanguageKey key) {
    // Stored first, so the choice is already in the preferences when listeners are told.
    engine::PlayerPrefs::SetInt(LanguagePrefKey, static_cast<int>(key));
    // A choice made on the screen outranks --lang from here on.
    languageOverride = std::nullopt;
    SetLanguageKey(key);
}

void LocalizatioManager::Awake() {
    // Remembered before the instance is set, because the test at the end would otherwise take this
    // object for a duplicate.
    const bool first = !instance.get();
    if (first) {
        instance = this;
        engine::DontDestroyOnLoad(gameObject());
    }
    // Runs for a duplicate as well, so each scene load raises LanguageChanged again and new
    // listeners can pick up their texts.
    SetLanguageKey(ChosenLanguage());
    // The scene brought a second one when it loaded again: it has chosen, and goes.
    if (!first) engine::Destroy(gameObject());
}

void LocalizatioManager::OnDestroy() {
    // A departing duplicate leaves the pointer to the surviving manager alone.
    if (instance.get() == this) instance = nullptr;
}

}  // namespace game
