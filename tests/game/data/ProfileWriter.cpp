// A stand-in for a running game that the profile kill test shoots: from change `first` on it
// changes the profile through the game's own store (name, coins, selected character, a
// purchase), one change at a time, and prints the number of each change once it returned,
// that is once it is on the disk. What change n does is fixed by n (see ProfileKillTest).
// With "firstrun" it plays the first run of the game over and over instead.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferencesStore.h"
#include "game/data/LocalStore.h"
#include "game/data/ShopItem.h"
#include "game/data/StorageController.h"
#include "game/shop/ShopController.h"

// "firstrun": again and again a profile with no coins yet (both first-run keys gone, in one
// batch) meets the game's coin holder starting, which gives the first run's coins and experience.
int FirstRuns(const char* profile, long first, long count) {
    for (long n = first; n < first + count; ++n) {
        engine::World world(engine::WorldOptions{"", profile});
        engine::WorldScope scope(world);
        {
            engine::PreferencesStore::Batch wipe(engine::PlayerPrefs::Store());
            engine::PlayerPrefs::Store().DeleteKey("Currency");
            engine::PlayerPrefs::Store().DeleteKey("PlayerExp");
        }
        engine::GameObject::Create("Store")->AddComponent<game::LocalStore>();
        world.Step(1.0f / 60);
        std::printf("%ld\n", n);
        std::fflush(stdout);
    }
    return 0;
}

// "shop": purchase n presses the shop's Buy on the character "S<n>" (7 coins, 3 experience), which
// pays, marks it bought, applies it as the selected character and grants the experience.
int ShopPurchases(const char* profile, long first, long count) {
    engine::World world(engine::WorldOptions{"", profile});
    engine::WorldScope scope(world);
    if (first == 0) game::LocalStore::SetCurrencyBalance(100000);
    auto* shop = engine::GameObject::Create("Shop")->AddComponent<game::ShopController>();
    shop->productMode = game::ProductMode::Players;
    for (long n = first; n < first + count; ++n) {
        auto* item = engine::GameObject::Create("S" + std::to_string(n))->AddComponent<game::ShopItem>();
        item->id = "S" + std::to_string(n);
        item->price = 7;
        item->experience = 3;
        shop->lastSelectedShopItem = item;
        shop->OmBuyBtnClick();
        if (!item->IsBought()) return 3;
        std::printf("%ld\n", n);
        std::fflush(stdout);
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[4]) == "firstrun") return FirstRuns(argv[1], std::atol(argv[2]), std::atol(argv[3]));
    if (argc == 5 && std::string(argv[4]) == "shop") return ShopPurchases(argv[1], std::atol(argv[2]), std::atol(argv[3]));
    if (argc != 4) {
        std::fprintf(stderr, "usage: profile_writer PROFILE_DIR FIRST COUNT [firstrun]\n");
        return 2;
    }
    const long first = std::atol(argv[2]);
    const long count = std::atol(argv[3]);
    engine::World world(engine::WorldOptions{"", argv[1]});
    engine::WorldScope scope(world);
    for (long n = first; n < first + count; ++n) {
        const std::string index = std::to_string(n);
        switch (n % 4) {
            case 0: game::StorageController::SetPlayerName("P" + index); break;
            case 1: game::LocalStore::SetCurrencyBalance(100000 + static_cast<int>(n)); break;
            case 2: game::StorageController::SetSelectedPlayer("C" + index); break;
            case 3: {
                auto* item = engine::GameObject::Create("I" + index)->AddComponent<game::ShopItem>();
                item->id = "I" + index;
                item->price = 5;
                if (!game::LocalStore::BuyItem(item)) return 3;
                break;
            }
        }
        std::printf("%ld\n", n);
        std::fflush(stdout);
    }
    return 0;
}
