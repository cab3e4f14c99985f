// Peers of the real game on one in-process room service and one simulated clock: each
// world has the game's assets, a profile of its own and its Network.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/data/GameEnums.h"
#include "netservice/client/Network.h"
#include "netservice/protocol/ManualClock.h"
#include "netservice/server/RoomServer.h"
#include "netservice/transport/LoopbackHub.h"

namespace gametest {

// A fresh profile directory, removed afterwards.
struct TempProfile {
    std::filesystem::path path;
    TempProfile();
    ~TempProfile();
};

struct GamePeer {
    TempProfile profile;
    std::unique_ptr<engine::World> world;
    netservice::Network* net = nullptr;
    std::vector<std::string> log;
};

class GameWorlds {
public:
    GameWorlds();
    ~GameWorlds();

    // A world that went through start-up (catalogue, profile) and is connected to the service.
    GamePeer& AddPeer(const std::string& nickname);
    // A peer with the network only: no start-up scene, no session controller, no match.
    GamePeer& AddBarePeer(const std::string& nickname);
    // Joins `room` (the first to ask creates it with the mode and map); the session
    // controller then loads the map scene, which this waits for on game peers.
    void EnterMatch(GamePeer& p, const std::string& room, game::MapID map, game::GameMode mode,
                    std::uint8_t maxPlayers = 20);
    void Step(float seconds = 1.0f / 60);
    bool RunUntil(const std::function<bool()>& done, float maxSeconds = 10);
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) Step();
    }
    void Remove(GamePeer& p);
    template <class F> auto In(GamePeer& p, F&& fn) {
        engine::WorldScope scope(*p.world);
        return fn();
    }

    netservice::ManualClock clock;
    netservice::LoopbackHub hub;
    std::unique_ptr<netservice::ServerTransport> serverEnd;
    netservice::RoomServer server;
    std::vector<std::unique_ptr<GamePeer>> peers;
};

// A world with the game's assets and no network, for single-character tests.
std::unique_ptr<engine::World> MakeLocalWorld(const std::filesystem::path& profile);

}  // namespace gametest
