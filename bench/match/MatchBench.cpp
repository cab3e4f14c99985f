// Frame cost of one peer's world holding 20 characters (its own and 19 copies) on a map,
// headless. The 20 peers meet on the in-process room service; only peer 0 is timed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "game/character/CharacterMotor.h"
#include "game/match/GameController.h"
#include "game/net/MultiplayerController.h"
#include "netservice/client/Network.h"
#include "netservice/protocol/ManualClock.h"
#include "netservice/server/RoomServer.h"
#include "netservice/transport/LoopbackHub.h"

namespace {

using namespace netservice;
constexpr float kFrame = 1.0f / 60;

struct Peer {
    std::filesystem::path profile;
    std::unique_ptr<engine::World> world;
    Network* net = nullptr;
};

struct Arena {
    ManualClock clock{5'000'000};
    LoopbackHub hub{clock};
    std::unique_ptr<ServerTransport> serverEnd = hub.CreateServer();
    RoomServer server{*serverEnd, clock};
    std::vector<std::unique_ptr<Peer>> peers;

    void Step(std::size_t onlyPeer = SIZE_MAX) {
        clock.AdvanceMs(kFrame * 1000.0);
        server.Service();
        for (std::size_t i = 0; i < peers.size(); ++i)
            if (onlyPeer == SIZE_MAX || i == onlyPeer) peers[i]->world->Step(kFrame);
        server.Service();
    }
    template <class F> bool RunUntil(F done, int frames = 3000) {
        for (int i = 0; i < frames && !done(); ++i) Step();
        return done();
    }

    std::string error;
    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }
    bool Build(int count) {
        const char* assets = std::getenv("GAME_ASSETS");
        for (int i = 0; i < count; ++i) {
            auto p = std::make_unique<Peer>();
            char tmpl[] = "/tmp/bench-match-XXXXXX";
            p->profile = mkdtemp(tmpl);
            p->world = std::make_unique<engine::World>(engine::WorldOptions{assets ? assets : "assets", p->profile.string()});
            engine::WorldScope scope(*p->world);
            p->net = &p->world->AddSystem<Network>(&clock);
            p->net->SetTransportFactory([this] { return hub.CreateClient(); });
            if (!p->world->LoadSceneNow("MainMenu")) return Fail("the start-up scene did not load");
            game::MultiplayerController::gameType = game::GameMode::PvP;
            peers.push_back(std::move(p));
        }
        // The menu comes up (and drops any connection) in the first frames; connect after.
        for (int i = 0; i < 3; ++i) Step();
        for (auto& p : peers) p->net->ConnectUsingSettings("1");  // the session controller's version
        for (auto& p : peers) {
            Peer* raw = p.get();
            if (!RunUntil([&] {
                    auto st = raw->net->connectionState();
                    return st == ClientState::ConnectedToMaster || st == ClientState::InLobby;
                }))
                return Fail(std::string("a peer did not connect: ") + ClientStateName(raw->net->connectionState()));
            if (server.FindRoom("1", "B")) raw->net->JoinRoom("B");
            else {
                RoomOptions o;
                o.maxPlayers = 20;
                Table props;
                props["md"] = Value(static_cast<std::uint8_t>(game::GameMode::PvP));
                props["mp"] = Value(static_cast<std::uint8_t>(game::MapID::Farm));
                raw->net->CreateRoom("B", o, props);
            }
            // The session controller loads the room's map.
            if (!RunUntil([&] { return raw->world->activeSceneName() == "Farm"; })) return Fail("a peer did not load the map");
        }
        return RunUntil([&] {
                   engine::WorldScope scope(*peers[0]->world);
            auto* gc = game::GameController::instance.get();
            return gc && gc->OurPlayer && gc->OtherPlayers.size() == peers.size() - 1;
        });
    }
    ~Arena() {
        for (auto& p : peers) {
            p->world.reset();
            std::error_code ec;
            std::filesystem::remove_all(p->profile, ec);
        }
    }
};

void PeerFrameWith20Characters(benchmark::State& state) {
    Arena arena;
    if (!arena.Build(20)) {
        state.SkipWithError(arena.error.empty() ? "the 20 peers did not see each other" : arena.error.c_str());
        return;
    }
    for (auto _ : state) arena.Step(0);
}
BENCHMARK(PeerFrameWith20Characters)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
