// Several game worlds, each with its own Network and profile, on one in-process room server
// and one simulated clock. Every world starts in the "MainMenu" scene of its asset folder.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "netservice/client/Network.h"
#include "netservice/protocol/ManualClock.h"
#include "netservice/server/RoomServer.h"
#include "netservice/transport/LoopbackHub.h"

namespace sessiontest {

struct SessionPeer {
    std::unique_ptr<engine::World> world;
    netservice::Network* net = nullptr;
    std::filesystem::path profile;
    std::vector<std::string> log;     // every line the world wrote
    std::vector<std::string> scenes;  // every scene loaded, in order
    bool Logged(const std::string& part) const;
    int ScenesNamed(const std::string& name) const;
};

// A throw-away asset folder with the scenes the session tests need.
class TestAssets {
public:
    TestAssets();
    ~TestAssets();
    std::string root() const { return root_.string(); }
    void Write(const std::string& relative, const std::string& content) const;

private:
    std::filesystem::path root_;
};

class SessionWorlds {
public:
    explicit SessionWorlds(std::string assetRoot);
    ~SessionWorlds();

    // A world on the in-process service (or with no transport at all), in its "MainMenu" scene.
    // `beforeMenu` runs inside the new world before the scene loads (a profile set up beforehand).
    SessionPeer& Add(const std::string& nickname, bool online = true, const std::function<void()>& beforeMenu = {});
    void Step(float seconds = 1.0f / 60);
    bool RunUntil(const std::function<bool()>& done, float maxSeconds = 10);
    void Run(float seconds);
    template <class F> auto In(SessionPeer& p, F&& fn) {
        engine::WorldScope scope(*p.world);
        return fn();
    }
    // Stops serving: clients hear nothing more until their connections time out.
    bool serverRunning = true;
    // Plain sessions (no world) serviced with every step, for peers that are not the game.
    std::vector<netservice::ClientSession*> plainSessions;

    std::string assetRoot;
    netservice::ManualClock clock;
    netservice::LoopbackHub hub;
    std::unique_ptr<netservice::ServerTransport> serverEnd;
    netservice::RoomServer server;
    std::vector<std::unique_ptr<SessionPeer>> peers;
};

// The scenes of the session tests: a menu with the session controller and the main menu
// screen (no canvas), and two maps whose match controllers wait for the team panel.
void WriteSessionScenes(const TestAssets& assets);

}  // namespace sessiontest
