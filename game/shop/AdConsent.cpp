/*
 * Keeps the consent answer in PlayerPrefs, translating between the stored integer and the engine's
 * enum.
 */
#include "game/shop/AdConsent.h"

#include "engine/platform/PlayerPrefs.h"

namespace game {

engine::AdConsentAnswer AdConsent::Get() {
    const int v = engine::PlayerPrefs::GetInt(Key, 0);
    if (v == 1) return engine::AdConsentAnswer::Allowed;
    if (v == -1) return engine::AdConsentAnswer::Refused;
    return engine::AdConsentAnswer::NotAsked;
}

bool AdConsent::Set(int answer) {
    if (answer != 1 && answer != -1) return false;
    engine::PlayerPrefs::SetInt(Key, answer);
    engine::PlayerPrefs::Save();
    // Raised after saving, so a listener that calls Get already reads the new answer.
    AdConsentChanged->Raise(answer);
    return true;
}

}  // namespace game
