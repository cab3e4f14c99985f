// The ears of the scene, usually on the main camera: 3-D sounds fade with distance to it.
#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener final : public Behaviour {
    ENGINE_COMPONENT(AudioListener, Behaviour)

    // The enabled listener; null when there is none (3-D sounds then play at full volume).
    static AudioListener* active();
    // Master volume of the world in [0, 1], and a pause of all sources.
    static float volume();
    static void SetVolume(float v);
    static bool pause();
    static void SetPause(bool p);

    // When enabled, with the object active.
    void OnEnable() override;
    // When disabled or destroyed.
    void OnDisable() override;
};

}  // namespace engine
