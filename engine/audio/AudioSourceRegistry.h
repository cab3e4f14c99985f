// The enabled sources of one world, for the sound system's per-frame volume updates.
#pragma once
#include <vector>

namespace engine {

class AudioSource;

struct AudioSourceRegistry {
    static std::vector<AudioSource*>& All();
    static void Join(AudioSource* s);
    static void Leave(AudioSource* s);
};

}  // namespace engine
