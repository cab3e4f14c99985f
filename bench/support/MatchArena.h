// A deathmatch on the Farm map (or another) with one world per peer, all meeting on the in-process room
// service under a manual clock; the benchmarks that need a full room share it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/World.h"
#include "game/character/CharacterMotor.h"
#include "game/match/GameController.h"
#include "game/net/MultiplayerController.h"
#include "netservice/client/Network.h"
#include "netservice/protocol/ManualClock.h"
#include "netservice/server/RoomServer.h"
#include "netservice/transport/LoopbackHub.h"

namespace bench {

constexpr float kFrame = 1.0f / 60;

struct Peer {
    std::filesystem::path profile;
    std::unique_ptr<engine::World> world;
    netservice::Network* net = nullptr;
};

struct Arena {
    // Names the peers' scratch profiles so a left-over one tells which benchmark made it.
    explicit Arena(std::string profileTag) : tag(std::move(profileTag)) {}

    std::string tag;
    netservice::ManualClock clock{5'000'000};
    netservice::LoopbackHub hub{clock};
    std::unique_ptr<netservice::ServerTransport> serverEnd = hub.CreateServer();
    netservice::RoomServer server{*serverEnd, clock};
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
    bool Build(int count, game::MapID map = game::MapID::Farm, const std::string& scene = "Farm") {
        using namespace netservice;
        const char* assets = std::getenv("GAME_ASSETS");
        for (int i = 0; i < count; ++i) {
            auto p = std::make_unique<Peer>();
            std::string tmpl = "/tmp/" + tag + "-XXXXXX";
            p->profile = mkdtemp(tmpl.data());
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
                props["mp"] = Value(static_cast<std::uint8_t>(map));
                raw->net->CreateRoom("B", o, props);
            }
            // The session controller loads the room's map.
            if (!RunUntil([&] { return raw->world->activeSceneName() == scene; })) return Fail("a peer did not load the map");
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

}  // namespace bench
