/*
 * Picks one of six built-in translations by the device's system language, once, in Start. It
 * subscribes to no language change, so a later switch leaves the text as it is. The font comes
 * from LocalizatioManager and so follows the game's language instead.
 */
#include "game/localization/LocalizedLabel2.h"

#include "engine/core/GameObject.h"
#include "engine/platform/device/Application.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizatioManager.h"

namespace game {

ENGINE_REGISTER(LocalizedLabel2) {
    t.Field("englishText", &LocalizedLabel2::englishText);
    t.Field("russianText", &LocalizedLabel2::russianText);
    t.Field("spanishText", &LocalizedLabel2::spanishText);
    t.Field("portugueseText", &LocalizedLabel2::portugueseText);
    t.Field("frenchText", &LocalizedLabel2::frenchText);
    t.Field("germanText", &LocalizedLabel2::germanText);
    t.Field("saveMyFont", &LocalizedLabel2::saveMyFont);
}

void LocalizedLabel2::Start() {
    engine::Text* text = GetComponent<engine::Text>();
    if (!text) return;
    using engine::SystemLanguage;
    const SystemLanguage lang = engine::Application::systemLanguage();
    const std::pair<SystemLanguage, const std::string*> rules[] = {
        {SystemLanguage::English, &englishText}, {SystemLanguage::Russian, &russianText},
        {SystemLanguage::Spanish, &spanishText}, {SystemLanguage::Portuguese, &portugueseText},
        {SystemLanguage::French, &frenchText},   {SystemLanguage::German, &germanText}};
    for (const auto& [l, s] : rules) {
        // An empty translation is no match: on a French device with an empty frenchText the loop
        // runs out and the scene's text stays.
        if (l == lang && !s->empty()) {
            text->text = *s;
            break;
        }
    }
    // Without a manager the scene's font stays.
    if (!saveMyFont && LocalizatioManager::instance.get()) text->font = LocalizatioManager::GetLocalizedFont();
}

}  // namespace game
