#include "DataTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace datatest {

ENGINE_REGISTER(NumberedItem) { t.Field("order", &NumberedItem::order); }

std::string GameAssets() {
    const char* dir = std::getenv("GAME_ASSETS");
    return dir ? dir : "assets";
}

DeviceWorld::DeviceWorld() {
    static std::atomic<int> counter{0};
    profile_ = std::filesystem::temp_directory_path() /
               ("game-data-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(profile_);
    std::filesystem::create_directories(profile_);
    world_ = std::make_unique<engine::World>(engine::WorldOptions{GameAssets(), profile_.string()});
}

void DeviceWorld::Restart() {
    world_.reset();  // closes the profile, writing it to disk
    world_ = std::make_unique<engine::World>(engine::WorldOptions{GameAssets(), profile_.string()});
}

DeviceWorld::~DeviceWorld() {
    world_.reset();
    std::error_code ec;
    std::filesystem::remove_all(profile_, ec);
}

}  // namespace datatest
