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
#include "support/RoomService.h"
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

using TransportWrap =
    std::function<std::unique_ptr<netservice::ClientTransport>(std::unique_ptr<netservice::ClientTransport>)>;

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
    // Each transport the world's Network makes, handed over in a wrapper of the caller's
    // (one that counts bytes, say); none: as it is.
    TransportWrap wrapTransport;
};

class Worlds : public RoomService {
public:
    explicit Worlds(netservice::LinkConditions link = {}, netservice::ServerConfig config = {});
    ~Worlds();

    WorldPeer& Add(const WorldSetup& setup);
    void Remove(WorldPeer& p);
    void Step(float seconds = 1.0f / 60);
    // The clock and the server move on and only `p` steps (a benchmark timing one peer).
    void StepOnly(WorldPeer& p, float seconds = 1.0f / 60);
    bool RunUntil(const std::function<bool()>& done, float maxSeconds = 10);
    void Run(float seconds);
    // Runs `fn` inside the world, as its own code would.
    template <class F> auto In(WorldPeer& p, F&& fn) {
        engine::WorldScope scope(*p.world);
        return fn();
    }

    // Stops serving: clients hear nothing more until their connections time out.
    bool serverRunning = true;
    // Plain sessions (no world) serviced with every step, for peers that are not the game.
    std::vector<netservice::ClientSession*> plainSessions;

    std::vector<std::unique_ptr<WorldPeer>> peers;
};

}  // namespace testsupport
