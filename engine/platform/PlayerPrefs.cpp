#include "engine/platform/PlayerPrefs.h"

#include "engine/core/World.h"

namespace engine {

PreferencesStore& PlayerPrefs::Store() {
    auto& slot = store_.get();
    if (!slot) {
        slot = PreferencesStore::Open(World::Current()->options().profileDir);
        // The profile is written through: a crash or kill loses at most the change being written.
        slot->SetWriteThrough(true);
    }
    return *slot;
}

}  // namespace engine
