/*
 * Keeps the coin balance in the profile and tells listeners when it changes. Start gives a new
 * profile its first coins and experience, then reports the balance. Spending and giving go through
 * SetCurrencyBalance, while BuyItem writes the balance itself so it can group it with the bought
 * flag.
 */
#include "game/data/LocalStore.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/AnaliticsManager.h"
#include "game/data/DataModel.h"
#include "game/data/ShopItem.h"
#include "game/data/StorageController.h"
#include "game/data/StorageKeys.h"

namespace game {

ENGINE_REGISTER(LocalStore) {}

void LocalStore::Awake() { instance = this; }

void LocalStore::Start() {
    if (!initialized) {
        if (currencyBalance() == UnsetBalance) {
            // One batch: a game killed between the two writes would keep the coins (no longer
            // a first run) and never get the experience.
            engine::PreferencesStore::Batch firstRun(engine::PlayerPrefs::Store());
            SetCurrencyBalance(FirstRunCoins);
            DataModel::AddExp(FirstRunExp);
        }
        initialized = true;
        // Raised after the flag is set and the first-run batch has closed, so handlers find the
        // starting balance in place.
        BalanceInitialized->Raise();
    }
    AnaliticsManager::SendCurrency(currencyBalance());
    const StorageController* store = StorageController::instance;
    if (store && store->isDevelopmentBuild) {
        GiveMoney(DevelopmentCoins);
        DataModel::AddExp(DevelopmentExp);
    }
}

void LocalStore::OnDestroy() {
    // Only the current instance clears the pointer, so a newer store that replaced it stays
    // registered.
    if (instance.get() == this) instance = nullptr;
}

int LocalStore::currencyBalance() { return StorageKeys::Currency.Get(); }

void LocalStore::SetCurrencyBalance(int value) {
    StorageKeys::Currency.Set(value);
    CurrencyBalanceChanged->Raise(value);
}

void LocalStore::GiveMoney(int val) {
    if (val < 0) {
        engine::Log::Warning("coins: refused to give a negative amount (", val, ")");
        return;
    }
    // Summed in 64 bits and capped, so a nearly full balance stops at INT_MAX instead of turning
    // negative.
    const long long total = static_cast<long long>(currencyBalance()) + val;
    SetCurrencyBalance(static_cast<int>(std::min<long long>(total, INT_MAX)));
}

bool LocalStore::TakeMoney(int count) {
    if (count < 0) return false;
    const int balance = currencyBalance();
    // A price equal to the balance is accepted and leaves 0.
    if (balance < count) return false;
    SetCurrencyBalance(balance - count);
    return true;
}

bool LocalStore::BuyItem(ShopItem* item) {
    if (!item || item->price < 0) return false;
    const int balance = currencyBalance();
    if (balance < item->price) return false;
    // The bought flag and the price paid reach the disk together or not at all.
    {
        engine::PreferencesStore::Batch purchase(engine::PlayerPrefs::Store());
        item->SetIsBought(true);
        StorageKeys::Currency.Set(balance - item->price);
    }
    // Raised after the batch's scope has ended, so listeners hear of the purchase once both writes
    // are made.
    CurrencyBalanceChanged->Raise(currencyBalance());
    return true;
}

}  // namespace game
