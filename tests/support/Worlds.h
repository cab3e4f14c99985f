// The tests' one multi-world harness: several worlds, each with its own Network (and, if
// asked, a profile folder of its own), on one in-process room service and one simulated
// clock. Each step advances the clock, services the server and steps every world in turn;
// the link between clients and server may add delay, jitter and loss.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "netservice/client/ClientSession.h"
#include "netservice/client/Network.h"
#include "netservice/protocol/ManualClock.h"
#include "netservice/server/RoomServer.h"
#include "netservice/transport/LoopbackHub.h"
#include "support/TempFolder.h"

namespace testsupport {

struct WorldPeer {
    std::unique_ptr<netservice::Clock> skewedClock;  // when the world's clock is not the harness's
    std::optional<TempFolder> profile;  // before the world: the world writes it when it closes
    std::unique_ptr<engine::World> world;
    netservice::Network* net = nullptr;
    std::vector<std::string> log;     // the lines the world wrote (all, or warnings and worse)
    std::vector<std::string> scenes;  // every scene loaded, in order
    bool Logged(const std::string& part) const;
    int ScenesNamed(const std::string& name) const;
};

struct WorldSetup {
    std::string assetRoot;
    std::string nickname;      // empty: none set
    bool profile = true;       // a fresh profile folder
    bool online = true;        // on the in-process service; else with no transport at all
    bool logAll = false;       // every log line, not only warnings and errors
    bool keepLog = true;
    std::string scene;         // loaded at once when given
    int64_t clockSkewMicros = 0;  // the world's own clock reads this much ahead of the harness's
    std::function<void()> beforeScene;  // runs inside the new world before the scene loads
};

class Worlds {
public:
    explicit Worlds(netservice::LinkConditions link = {}, netservice::ServerConfig config = {});
    ~Worlds();

    WorldPeer& Add(const WorldSetup& setup);
    void Remove(WorldPeer& p);
    void Step(float seconds = 1.0f / 60);
    bool RunUntil(const std::function<bool()>& done, float maxSeconds = 10);
    void Run(float seconds);
    // How much longer than a perfect link's round trips a copy may take to hear of a change:
    // none on a perfect link, a few retransmissions on the bad one. For waits on other peers
    // only: RunUntil(copyCaughtUp, LinkSlack()) checks at once on a perfect link.
    float LinkSlack() const { return slack; }
    // Runs `fn` inside the world, as its own code would.
    template <class F> auto In(WorldPeer& p, F&& fn) {
        engine::WorldScope scope(*p.world);
        return fn();
    }

    // Stops serving: clients hear nothing more until their connections time out.
    bool serverRunning = true;
    // Plain sessions (no world) serviced with every step, for peers that are not the game.
    std::vector<netservice::ClientSession*> plainSessions;

    float slack = 0;
    netservice::ManualClock clock;
    netservice::LoopbackHub hub;
    std::unique_ptr<netservice::ServerTransport> serverEnd;
    netservice::RoomServer server;
    std::vector<std::unique_ptr<WorldPeer>> peers;
};

}  // namespace testsupport
