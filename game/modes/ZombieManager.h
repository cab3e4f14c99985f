// The survival waves of a zombie map: when no zombie of the last wave is left the master
// sends the next, larger one from the map's zombie spawn points. Every peer hears the wave
// number; a new master goes on from the wave it heard.
#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/WorldLocal.h"
#include "netservice/client/NetworkBehaviour.h"

namespace game {

class ZombieManager : public netservice::NetworkBehaviour {
    ENGINE_COMPONENT(ZombieManager, netservice::NetworkBehaviour)

    static inline engine::WorldLocal<ZombieManager*> instance{nullptr};
    // The wave now running (0 is the first); the HUD shows wave + 1.
    static inline engine::WorldLocal<engine::Event<int>> WaveChanged;

    int currentWave = -1;  // -1 before the first wave
    std::string zombieTemplate = "Zombie";
    int firstWaveZombies = 3;
    int zombiesPerWave = 2;  // added with each wave
    int maxWaveZombies = 10;
    float firstWaveDelay = 2;  // seconds after our player is there
    float wavePause = 4;       // seconds between the last zombie's death and the next wave

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Zombies of the given wave (capped at maxWaveZombies and the network budget).
    int WaveSize(int wave) const;
    // Living zombies of this world.
    static int LivingZombies();
    // The local player's score: seconds survived while a wave runs.
    void WaveR(int wave);

private:
    void SpawnWave(int wave);
    float quietFor_ = 0;
};

}  // namespace game
