// The string tables as shipped, the manager's choice of language, and both label kinds on a
// device of each language.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/device/Application.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizatioManager.h"
#include "game/localization/LocalizationTables.h"
#include "game/localization/LocalizedLabel.h"
#include "game/localization/LocalizedLabel2.h"

using namespace game;

namespace {

// The lookup goes straight to the keyed table with at(), so a missing key throws and fails the
// test, where GetStringByKey would hand back a placeholder text. No world or manager is needed.
std::string Russian(const std::string& key) { return LocalizatioManager::localizedStringsRussian().at(key); }
std::string English(const std::string& key) { return LocalizatioManager::localizedStringsEnglish().at(key); }

TEST(LocalizationTables, BothHoldTheSameKeysInTheSameOrder) {
    const auto& en = LocalizedStringsEnglish();
    const auto& ru = LocalizedStringsRussian();
    // This has to be an ASSERT: the loop indexes both lists by the English size, and a shorter
    // Russian list would be read past its end.
    ASSERT_EQ(en.size(), ru.size());
    for (std::size_t i = 0; i < en.size(); ++i) EXPECT_EQ(en[i].first, ru[i].first) << i;
    EXPECT_EQ(en.front().first, "play");
    // Index 60 is the 61st entry, and the next test uses the same bound. A key inserted before it
    // shifts the boundary and breaks both tests.
    EXPECT_EQ(en[60].first, "incorrect_password") << "the shipped keys come first, ours after them";
    // The keyed table holds each key once, so a repeated key in the list would make it smaller
    // than the list. The loop above has matched the Russian keys to these, so the check covers
    // both languages.
    EXPECT_EQ(LocalizatioManager::localizedStringsEnglish().size(), en.size()) << "no key twice";
}

// Comparison is exact, so spelling, double spaces and line breaks all count: an edit to one of
// these texts in the tables must be made here too.
TEST(LocalizationTables, TheShippedTextsLetterForLetter) {
    const std::pair<const char*, const char*> english[] = {
        {"toch_to_enter_name", "Touch to enter name"}, {"free_coins", "Free \ncoins"},
        {"watch_clips_msg", "Watch clips and get  coins"}, {"failed_to_load_video", "Failed toload video,\n try later"},
        {"waiting_other_players", "Waiting other players . . ."}, {"me_was_kicked_msg", "You was kicked from the room"},
        {"raund_completed", "Raund completed"}, {"new_version_msg", "New version available.\nIt's better to update"},
        {"room_title", "room"}, {"it_is_a_draw", "It's a draw"}};
    for (const auto& [key, text] : english) EXPECT_EQ(English(key), text) << key;
    const std::pair<const char*, const char*> russian[] = {
        {"play", "Играть"}, {"shop", "Магазин"}, {"shop_screen_title", "Настройки игрока"},
        {"not_enough_money", "Не хватает монет чтобы получить"}, {"watch_clips_msg", "Смотри видео и получай монеты"},
        {"me_was_kicked_msg", "Тебя кикнули o_O"}, {"won", "выиграла"}, {"it_is_a_draw", "Ничья"},
        {"incorrect_password", "Неверный пароль"}};
    for (const auto& [key, text] : russian) EXPECT_EQ(Russian(key), text) << key;
    for (const char* key : {"play_teamfight", "play_custom", "frags", "kill_assists", "deaths", "score"})
        EXPECT_EQ(Russian(key), English(key)) << key << " keeps its English text";
    // Every other shipped key is translated.
    const auto& en = LocalizedStringsEnglish();
    // Counts entries 0 to 60 whose two texts are equal. The six keys listed above make up the
    // whole expected count, so a seventh match, such as a new shipped key left in English, fails.
    // Keys after 60 are not counted.
    int same = 0;
    for (std::size_t i = 0; i <= 60; ++i) same += Russian(en[i].first) == en[i].second ? 1 : 0;
    EXPECT_EQ(same, 6);
}

// Member order matters: the world exists before the scope that makes it current, and both are in
// place before the constructor body sets the locale and creates objects.
struct LabelWorld {
    engine::World world;
    engine::WorldScope scope{world};
    LocalizatioManager* manager = nullptr;
    explicit LabelWorld(const char* locale, bool withManager = true) {
        engine::Application::overrides().locale = locale;
        if (withManager) {
            auto* o = engine::GameObject::Create("Localization");
            // The object stays inactive while the fonts are filled in, so that the manager has
            // them when it is activated. Tests read the chosen language right after construction,
            // with no Step in between, so the locale must also be set before this point.
            o->SetActive(false);
            manager = o->AddComponent<LocalizatioManager>();
            manager->EnFont.font = "DejaVuSerif";  // so that taking the language's font shows
            manager->RuFont.font = "DejaVuSansMono";
            o->SetActive(true);
        }
    }
    engine::Text* Label(const std::string& sceneText) {
        auto* t = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
        t->text = sceneText;
        return t;
    }
};

// A fresh world per case lets a new manager choose from each locale. "play_custom" reads "Custom"
// in both tables, so its expectation does not depend on the language, and a key in neither table
// yields "not found".
TEST(LocalizatioManagerTest, OnlyARussianSystemGetsTheRussianTable) {
    const std::pair<const char*, LanguageKey> cases[] = {{"ru_RU.UTF-8", LanguageKey::Russian},
                                                         {"uk_UA.UTF-8", LanguageKey::English},
                                                         {"es_ES.UTF-8", LanguageKey::English},
                                                         {"C", LanguageKey::English}};
    for (const auto& [locale, lang] : cases) {
        LabelWorld w(locale);
        EXPECT_EQ(LocalizatioManager::currentLangKey.get(), lang) << locale;
        EXPECT_EQ(LocalizatioManager::GetStringByKey("play"), lang == LanguageKey::Russian ? "Играть" : "Play");
        EXPECT_EQ(LocalizatioManager::GetStringByKey("play_custom"), "Custom") << locale;
        EXPECT_EQ(LocalizatioManager::GetStringByKey("plya"), "not found");
        EXPECT_EQ(LocalizatioManager::GetLocalizedFont(), lang == LanguageKey::Russian ? "DejaVuSansMono" : "DejaVuSerif");
    }
}

// The expected answer flips at each step, Russian, English, Russian, so a layer that was ignored
// would show. The earlier layers stay set while the next is added, and no manager is needed to
// ask.
TEST(LocalizatioManagerTest, LangFlagOutranksTheSettingWhichOutranksTheSystem) {
    LabelWorld w("ru_RU.UTF-8", false);
    EXPECT_EQ(LocalizatioManager::ChosenLanguage(), LanguageKey::Russian);
    LocalizatioManager::ChooseLanguage(LanguageKey::English);
    EXPECT_EQ(LocalizatioManager::ChosenLanguage(), LanguageKey::English) << "the stored choice";
    LocalizatioManager::languageOverride = LanguageKey::Russian;
    EXPECT_EQ(LocalizatioManager::ChosenLanguage(), LanguageKey::Russian) << "--lang";
}

TEST(LocalizedLabelTest, TakesItsKeysTextAndTheLanguagesFontAndFollowsAChange) {
    LabelWorld w("uk_UA.UTF-8");
    engine::Text* keyed = w.Label("BACK");
    keyed->gameObject()->AddComponent<LocalizedLabel>()->localizationKey = "back";
    engine::Text* plain = w.Label("Ann");
    plain->gameObject()->AddComponent<LocalizedLabel>();  // no key: a name, kept as typed
    engine::Text* ownFont = w.Label("OK");
    ownFont->font = "DejaVuSans";
    auto* own = ownFont->gameObject()->AddComponent<LocalizedLabel>();
    own->localizationKey = "ok";
    own->saveMyFont = true;
    // The keys are assigned after AddComponent, so the labels can only use them later; this step
    // gives them the chance.
    w.world.Step(1.0f / 60);
    EXPECT_EQ(keyed->text, "Back");
    EXPECT_EQ(keyed->font, "DejaVuSerif");
    EXPECT_EQ(plain->text, "Ann");
    EXPECT_EQ(plain->font, "DejaVuSerif");
    EXPECT_EQ(ownFont->font, "DejaVuSans");
    // No Step follows: the change must reach the existing labels within this call.
    LocalizatioManager::SetLanguageKey(LanguageKey::Russian);
    EXPECT_EQ(keyed->text, "Назад");
    EXPECT_EQ(keyed->font, "DejaVuSansMono");
    EXPECT_EQ(plain->text, "Ann");
    // These letters are Cyrillic, unlike the Latin "OK" the label started with, so the check does
    // prove that the text was replaced.
    EXPECT_EQ(ownFont->text, "ОК");
    EXPECT_EQ(ownFont->font, "DejaVuSans");
    // Code switching a label's key: the text follows later changes too, and the font is always the language's.
    own->SetTextByKey("cancel");
    // Text and font both change within the call, and the font does so although saveMyFont is still
    // true.
    EXPECT_EQ(ownFont->text, "Отмена");
    EXPECT_EQ(ownFont->font, "DejaVuSansMono");
    LocalizatioManager::SetLanguageKey(LanguageKey::English);
    EXPECT_EQ(ownFont->text, "Cancel");
}

// The text follows the system language, but the font follows the manager. On es_ES the label shows
// "Hola" in DejaVuSerif, the manager's English font. Without a manager, as in the German case, the
// text still changes and the font stays as it was.
TEST(LocalizedLabel2Test, ItsOwnTextForTheSystemLanguageElseItKeepsTheSceneText) {
    struct Case {
        const char* locale;
        const char* shown;
        bool withManager;
        const char* font;
    } cases[] = {{"es_ES.UTF-8", "Hola", true, "DejaVuSerif"},  {"fr_FR.UTF-8", "Scene", true, "DejaVuSerif"},
                 {"ru_RU.UTF-8", "Привет", true, "DejaVuSansMono"}, {"de_DE.UTF-8", "Hallo", false, "DejaVuSans"},
                 {"pt_BR.UTF-8", "Olá", true, "DejaVuSerif"},   {"ja_JP.UTF-8", "Scene", true, "DejaVuSerif"}};
    for (const Case& c : cases) {
        LabelWorld w(c.locale, c.withManager);
        engine::Text* t = w.Label("Scene");
        auto* l = t->gameObject()->AddComponent<LocalizedLabel2>();
        // No case expects "Hello": French, with an empty text, and Japanese, with none set here,
        // both keep "Scene", so English is not a fallback.
        l->englishText = "Hello";
        l->russianText = "Привет";
        l->spanishText = "Hola";
        l->portugueseText = "Olá";
        l->germanText = "Hallo";  // French left empty
        w.world.Step(1.0f / 60);
        EXPECT_EQ(t->text, c.shown) << c.locale;
        EXPECT_EQ(t->font, c.font) << c.locale << ": the localized font when a manager exists";
    }
}

}  // namespace
