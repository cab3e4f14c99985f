/*
 * Keeps a text object in step with the current language. Start applies the key and the font once
 * and subscribes Apply to LanguageChanged, so a later switch runs the same code again; OnDestroy
 * ends the subscription. SetTextByKey replaces the key at run time, and SetKeyOn does so from
 * outside.
 */
#include "game/localization/LocalizedLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizatioManager.h"

namespace game {

ENGINE_REGISTER(LocalizedLabel) {
    t.Field("localizationKey", &LocalizedLabel::localizationKey);
    t.Field("saveMyFont", &LocalizedLabel::saveMyFont);
}

void LocalizedLabel::SetKeyOn(engine::Text* text, const std::string& key) {
    if (!text) return;
    LocalizedLabel* label = text->GetComponent<LocalizedLabel>();
    if (!label) label = text->gameObject()->AddComponent<LocalizedLabel>();
    label->SetTextByKey(key);
}

void LocalizedLabel::SetTextByKey(const std::string& key) {
    // The key is stored before the check for a text, so that Apply can still use it later.
    localizationKey = key;
    engine::Text* text = GetComponent<engine::Text>();
    if (!text) return;
    text->text = LocalizatioManager::GetStringByKey(key);
    text->font = LocalizatioManager::GetLocalizedFont();
}

void LocalizedLabel::Apply() {
    engine::Text* text = GetComponent<engine::Text>();
    if (!text) return;
    if (!localizationKey.empty()) text->text = LocalizatioManager::GetStringByKey(localizationKey);
    if (!saveMyFont) text->font = LocalizatioManager::GetLocalizedFont();
}

void LocalizedLabel::Start() {
    Apply();
    // The flag keeps a second Start from subscribing twice.
    if (!subscribed_) {
        LocalizatioManager::LanguageChanged.get().Subscribe(this, &LocalizedLabel::Apply);
        subscribed_ = true;
    }
}

void LocalizedLabel::OnDestroy() { LocalizatioManager::LanguageChanged.get().Unsubscribe(this); }

}  // namespace game
