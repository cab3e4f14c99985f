/*
 * Drives a survival run from one per-frame update with two halves. The first runs on every peer
 * that has its own player, adding survival time and opening the end window at his death. The
 * second runs on the master alone and times the quiet since the last living zombie, then sends the
 * next wave. The wave number changes only through WaveR, which both the remote call and the local
 * fallback reach.
 */
#include "game/modes/ZombieManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/character/CharacterCounters.h"
#include "game/match/ArenaScript.h"
#include "game/match/GameController.h"
#include "game/modes/BotController.h"
#include "game/modes/SurvivalEndWindow.h"
#include "netservice/client/Network.h"
#include "netservice/client/RpcRegistry.h"

namespace game {

using netservice::Network;
using netservice::RpcCaller;
using netservice::RpcTarget;

ENGINE_REGISTER(ZombieManager) {
    t.Field("zombieTemplate", &ZombieManager::zombieTemplate);
    t.Field("firstWaveZombies", &ZombieManager::firstWaveZombies).Range(1, 100);
    t.Field("zombiesPerWave", &ZombieManager::zombiesPerWave).Range(0, 100);
    t.Field("maxWaveZombies", &ZombieManager::maxWaveZombies).Range(1, 100);
    t.Field("firstWaveDelay", &ZombieManager::firstWaveDelay).Range(0, 600);
    t.Field("wavePause", &ZombieManager::wavePause).Range(0, 600);
}

// Only the master client may call this, so other peers can't move the wave number.
NETWORK_RPCS(ZombieManager) { t.Rpc("WaveR", &ZombieManager::WaveR, RpcCaller::MasterClient); }

void ZombieManager::Awake() { instance = this; }

void ZombieManager::OnDestroy() {
    // Another manager may have taken the slot since, and its registration must survive this one's
    // end.
    if (instance.get() == this) instance = nullptr;
}

// With the defaults wave 0 asks for 3, wave 3 for 9, and wave 4 for 11, which the cap cuts to 10
// at most. Both caps must stay at 1 or more, as std::clamp needs its low bound not above the high
// one.
int ZombieManager::WaveSize(int wave) const {
    const int n = firstWaveZombies + zombiesPerWave * std::max(0, wave);
    return std::clamp(n, 1, std::min(maxWaveZombies, GameController::ZombieBudget));
}

int ZombieManager::LivingZombies() {
    int n = 0;
    for (BotController* b : engine::FindObjectsOfType<BotController>())
        if (!b->IsDead()) ++n;
    return n;
}

void ZombieManager::Update() {
    GameController* gc = GameController::instance;
    CharacterMotor* our = gc ? gc->OurPlayer.get() : nullptr;
    // Without our player nothing below runs, so the first wave's delay starts only once he is
    // there.
    if (!our) return;
    // The run's score grows while our player stays alive through the waves.
    if (currentWave >= 0 && our->IsAlive())
        if (CharacterCounters* counters = our->GetComponent<CharacterCounters>())
            counters->AddSurvivalTime(engine::Time::deltaTime());
    if (currentWave >= 0 && !our->IsAlive() && our->survivalScore() > 0)
        for (SurvivalEndWindow* w : engine::FindObjectsOfType<SurvivalEndWindow>(true))
            if (!w->shown()) w->Show(our->survivalScore());

    Network* net = Network::Current();
    if (!net || !net->inRoom() || !net->isMasterClient()) return;
    if (LivingZombies() > 0) {
        // Any living zombie restarts the count, so the pause runs from the last death.
        quietFor_ = 0;
        return;
    }
    quietFor_ += engine::Time::deltaTime();
    if (quietFor_ < (currentWave < 0 ? firstWaveDelay : wavePause)) return;
    // Cleared before the spawn, so if SpawnWave returns early the next try waits a full delay
    // instead of coming every frame.
    quietFor_ = 0;
    SpawnWave(currentWave + 1);
}

void ZombieManager::SpawnWave(int wave) {
    Network* net = Network::Current();
    ArenaScript* arena = ArenaScript::instance;
    if (!net || !arena || arena->ZombieSpawnPoints.empty()) return;
    // Buffered, so peers that join later also receive the wave number.
    if (netservice::NetworkView* v = networkView()) v->RPC("WaveR", RpcTarget::AllBuffered, wave);
    else WaveR(wave);
    const int n = WaveSize(wave);
    const auto& points = arena->ZombieSpawnPoints;
    for (int i = 0; i < n; ++i) {
        engine::Transform* p = points[static_cast<size_t>(i) % points.size()].get();
        // An empty point is skipped without a substitute, making the wave smaller.
        if (!p) continue;
        // Zombies sharing a point stand in a small ring round it.
        const int round = i / static_cast<int>(points.size());
        // With 3 points, zombie 4 takes point 1 in round 1: 0.9 off the point at 2.1 radians,
        // about 120 degrees. Round 0 stands on the point itself.
        const float a = static_cast<float>(round) * 2.1f;
        const engine::Vector3 at = p->position() + engine::Vector3{std::sin(a), 0, std::cos(a)} * (round ? 0.9f : 0.0f);
        net->InstantiateRoomObject(zombieTemplate, at, engine::Quaternion::Euler(0, p->eulerAngles().y, 0));
    }
}

void ZombieManager::WaveR(int wave) {
    // A repeated number is dropped, so listeners aren't told of the same wave twice in a row; they
    // already find currentWave updated when raised.
    if (wave == currentWave) return;
    currentWave = wave;
    WaveChanged->Raise(wave);
}

}  // namespace game
