// Worlds for the data tests: a fresh profile directory per world, removed afterwards.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/data/ICatalogueItem.h"
#include "support/TempFolder.h"

namespace datatest {

// A world on the game's assets with a profile directory of its own (a fresh device).
class DeviceWorld {
public:
    DeviceWorld();
    ~DeviceWorld();
    engine::World& world() { return *world_; }
    // The next run of the game on the same device: a new world on the same profile.
    void Restart();
    const std::filesystem::path& profileDir() const { return profile_.path; }

private:
    testsupport::TempFolder profile_{"game-data-test"};  // outlives the world, which writes it on closing
    std::unique_ptr<engine::World> world_;
};

std::string GameAssets();

// A sandbox item template stand-in that records the numbers the catalogue gives it.
class NumberedItem : public engine::Behaviour, public game::ICatalogueItem {
    ENGINE_COMPONENT(NumberedItem, engine::Behaviour)
    int order = 0;
    int id = -1;
    int categoryId = -1;
    game::InventoryCategoryType category = game::InventoryCategoryType::Props;
    std::string templateName;

    int CatalogueOrder() const override { return order; }
    void SetCatalogueNumbers(std::uint8_t itemId, std::uint8_t catId, game::InventoryCategoryType type,
                             const std::string& name) override {
        id = itemId;
        categoryId = catId;
        category = type;
        templateName = name;
    }
};

}  // namespace datatest
