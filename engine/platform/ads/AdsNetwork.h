// The advertising network as the game sees it: initialise once with the player's consent, load
// a unit, show a unit, and the network's notifications. A phone build plugs its advertising SDK
// in by implementing AdsNetwork and setting AdsNetwork::current before the menu starts; on the
// desktop and in tests the game's own house advertisements stand in (game/shop/HouseAds).
#pragma once
#include <memory>
#include <string>

#include "engine/core/WorldLocal.h"

namespace engine {

enum class AdShowCompletionState { Skipped, Completed, Unknown };

// The player's answer to the consent question: 0 not asked yet, 1 allowed, -1 refused.
enum class AdConsentAnswer : int { NotAsked = 0, Allowed = 1, Refused = -1 };

class AdsListener {
public:
    virtual ~AdsListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(const std::string& error) = 0;
    virtual void OnAdLoaded(const std::string& unitId) = 0;
    virtual void OnAdFailedToLoad(const std::string& unitId, const std::string& error) = 0;
    virtual void OnShowFailure(const std::string& unitId, const std::string& error) = 0;
    virtual void OnShowStart(const std::string& unitId) = 0;
    virtual void OnShowClick(const std::string& unitId) = 0;
    virtual void OnShowComplete(const std::string& unitId, AdShowCompletionState state) = 0;
};

class AdsNetwork {
public:
    virtual ~AdsNetwork() = default;
    // The consent goes in with the initialisation: a network never starts before it knows it.
    virtual void Initialize(const std::string& gameId, bool testMode, AdConsentAnswer consent, AdsListener* listener) = 0;
    virtual bool isInitialized() const = 0;
    virtual void Load(const std::string& unitId) = 0;
    virtual void Show(const std::string& unitId) = 0;
    // The listener goes away (its object is destroyed): no more notifications.
    virtual void Forget(AdsListener* listener) = 0;

    // The network of this world; none until the game or a phone build sets one.
    static inline WorldLocal<std::shared_ptr<AdsNetwork>> current{};
};

}  // namespace engine
