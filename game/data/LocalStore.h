// The coin balance in the profile, read afresh on every access. The component sets up the
// balance on the first start of the process and reports it to analytics at every start.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/WorldLocal.h"

namespace game {

class ShopItem;

class LocalStore : public engine::Behaviour {
    ENGINE_COMPONENT(LocalStore, engine::Behaviour)

    static constexpr int UnsetBalance = -1;
    static constexpr int FirstRunCoins = 10;
    static constexpr int FirstRunExp = 1;
    static constexpr int DevelopmentCoins = 9999;
    static constexpr int DevelopmentExp = 4000;

    static inline engine::WorldLocal<LocalStore*> instance{nullptr};
    // False until the balance was set up in this process.
    static inline engine::WorldLocal<bool> initialized{false};
    // The new balance after every write.
    static inline engine::WorldLocal<engine::Event<int>> CurrencyBalanceChanged;
    // Once, when the balance was set up; the shop refreshes its balance and buttons on it.
    static inline engine::WorldLocal<engine::Event<>> BalanceInitialized;

    // When created: becomes the instance (each load of the start-up scene brings a new one).
    void Awake() override;
    // Before the first frame: the first-run balance, the "Currency" event, development grants.
    void Start() override;
    void OnDestroy() override;

    // -1 until a balance was set.
    static int currencyBalance();
    // Stores the value, then raises CurrencyBalanceChanged.
    static void SetCurrencyBalance(int value);
    // Adds `val` (negative amounts are refused: taking goes through TakeMoney).
    static void GiveMoney(int val);
    // False, changing nothing, when the balance is short or `count` is negative.
    static bool TakeMoney(int count);
    // Marks the item bought and takes its price; false, changing nothing, when the balance is
    // below the price (an equal balance is enough).
    static bool BuyItem(ShopItem* item);
};

}  // namespace game
