/*
 * Opens worlds on one temporary profile and registers the test item; a restart closes the old
 * world before opening the next, which then finds what was saved.
 */
#include "DataTestSupport.h"

#include <cstdlib>

namespace datatest {

ENGINE_REGISTER(NumberedItem) { t.Field("order", &NumberedItem::order); }

std::string GameAssets() {
    const char* dir = std::getenv("GAME_ASSETS");
    // A relative path, so without GAME_ASSETS the working directory must contain assets.
    return dir ? dir : "assets";
}

DeviceWorld::DeviceWorld() {
    world_ = std::make_unique<engine::World>(engine::WorldOptions{GameAssets(), profile_.root()});
}

void DeviceWorld::Restart() {
    world_.reset();  // closes the profile, writing it to disk
    world_ = std::make_unique<engine::World>(engine::WorldOptions{GameAssets(), profile_.root()});
}

DeviceWorld::~DeviceWorld() { world_.reset(); }

}  // namespace datatest
