// Several worlds, each with its own Network, on one in-process room server and one
// simulated clock: each step advances the clock and steps every world in turn.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "netservice/client/Network.h"
#include "netservice/protocol/ManualClock.h"
#include "netservice/server/RoomServer.h"
#include "netservice/transport/LoopbackHub.h"

namespace nettest {

struct Peer2 {
    std::unique_ptr<engine::World> world;
    netservice::Network* net = nullptr;
    std::vector<std::string> log;  // warnings and errors this world wrote
    bool Logged(const std::string& part) const;
};

class WorldsHarness {
public:
    explicit WorldsHarness(netservice::LinkConditions link = {});
    ~WorldsHarness();

    Peer2& AddWorld(const std::string& nickname);
    // A world connected, in the room `room` (created by the first who asks).
    Peer2& AddInRoom(const std::string& nickname, const std::string& room);
    void Step(float seconds = 1.0f / 60);
    bool RunUntil(const std::function<bool()>& done, float maxSeconds = 5);
    void Run(float seconds);
    // Runs `fn` inside the world, as its own code would.
    template <class F> auto In(Peer2& p, F&& fn) {
        engine::WorldScope scope(*p.world);
        return fn();
    }

    netservice::ManualClock clock;
    netservice::LoopbackHub hub;
    std::unique_ptr<netservice::ServerTransport> serverEnd;
    netservice::RoomServer server;
    std::vector<std::unique_ptr<Peer2>> peers;
};

}  // namespace nettest
