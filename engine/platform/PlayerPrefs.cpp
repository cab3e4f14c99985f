#include "engine/platform/PlayerPrefs.h"

#include "engine/core/World.h"

namespace engine {

PreferencesStore& PlayerPrefs::Store() {
    auto& slot = store_.get();
    if (!slot) slot = PreferencesStore::Open(World::Current()->options().profileDir);
    return *slot;
}

}  // namespace engine
