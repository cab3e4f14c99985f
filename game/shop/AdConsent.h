// The player's advertising consent, asked once by the menu's consent window and stored in the
// profile; the advertising adapter reads it before it starts the network.
#pragma once
#include "engine/core/Event.h"
#include "engine/core/WorldLocal.h"
#include "engine/platform/ads/AdsNetwork.h"

namespace game {

struct AdConsent {
    static constexpr const char* Key = "AdsGDPRConsent";  // int: 0 not asked (or absent), 1 allowed, -1 refused

    // Raised with the new answer (1 or -1) once it is stored.
    static inline engine::WorldLocal<engine::Event<int>> AdConsentChanged;

    // The stored answer; anything but 1 and -1 reads as not asked.
    static engine::AdConsentAnswer Get();
    // Stores 1 or -1 (anything else is refused) and raises AdConsentChanged.
    static bool Set(int answer);
};

}  // namespace game
