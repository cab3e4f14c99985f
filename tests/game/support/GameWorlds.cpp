#include "GameWorlds.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Templates.h"
#include "game/data/EnumText.h"
#include "game/net/MultiplayerController.h"

namespace gametest {

using namespace netservice;

TempProfile::TempProfile() {
    char tmpl[] = "/tmp/game-test-XXXXXX";
    path = mkdtemp(tmpl);
}
TempProfile::~TempProfile() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

std::unique_ptr<engine::World> MakeLocalWorld(const std::filesystem::path& profile) {
    engine::WorldOptions o;
    o.assetRoot = std::getenv("GAME_ASSETS");
    o.profileDir = profile.string();
    return std::make_unique<engine::World>(o);
}

GameWorlds::GameWorlds()
    : clock(5'000'000), hub(clock), serverEnd(hub.CreateServer()), server(*serverEnd, clock) {}

GameWorlds::~GameWorlds() { peers.clear(); }

GamePeer& GameWorlds::AddBarePeer(const std::string& nickname) {
    auto p = std::make_unique<GamePeer>();
    p->world = MakeLocalWorld(p->profile.path);
    GamePeer* raw = p.get();
    {
        engine::WorldScope scope(*p->world);
        p->net = &p->world->AddSystem<Network>(&clock);
        p->net->SetTransportFactory([this] { return hub.CreateClient(); });
    }
    peers.push_back(std::move(p));
    EXPECT_TRUE(raw->net->ConnectUsingSettings("1"));
    EXPECT_TRUE(RunUntil([&] { return raw->net->connectionState() == ClientState::ConnectedToMaster; }));
    raw->net->SetNickname(nickname);
    return *raw;
}

GamePeer& GameWorlds::AddPeer(const std::string& nickname) {
    auto p = std::make_unique<GamePeer>();
    p->world = MakeLocalWorld(p->profile.path);
    GamePeer* raw = p.get();
    p->world->logHook = [raw](engine::LogLevel level, std::string_view line) {
        if (level >= engine::LogLevel::Warning) raw->log.emplace_back(line);
    };
    {
        engine::WorldScope scope(*p->world);
        p->net = &p->world->AddSystem<Network>(&clock);
        p->net->SetTransportFactory([this] { return hub.CreateClient(); });
        EXPECT_TRUE(p->world->LoadSceneNow("MainMenu"));
    }
    peers.push_back(std::move(p));
    Step();
    // The version the session controller would send.
    EXPECT_TRUE(raw->net->ConnectUsingSettings("1"));
    EXPECT_TRUE(RunUntil([&] { return raw->net->connectionState() == ClientState::ConnectedToMaster; }));
    raw->net->SetNickname(nickname);
    return *raw;
}

void GameWorlds::EnterMatch(GamePeer& p, const std::string& room, game::MapID map, game::GameMode mode,
                            std::uint8_t maxPlayers) {
    In(p, [&] { game::MultiplayerController::gameType = mode; });
    if (server.FindRoom("1", room)) {
        p.net->JoinRoom(room);
    } else {
        Table props;
        props["md"] = Value(static_cast<std::uint8_t>(mode));
        props["mp"] = Value(static_cast<std::uint8_t>(map));
        RoomOptions options;
        options.maxPlayers = maxPlayers;
        p.net->CreateRoom(room, options, props);
    }
    ASSERT_TRUE(RunUntil([&] { return p.net->inRoom(); }));
    if (p.world->activeSceneName().empty()) return;  // a bare peer has no scenes
    const std::string scene = game::EnumName(map);
    ASSERT_TRUE(RunUntil([&] { return p.world->activeSceneName() == scene; })) << p.world->activeSceneName();
}

void GameWorlds::Step(float seconds) {
    clock.AdvanceMs(seconds * 1000.0);
    server.Service();
    for (auto& p : peers) p->world->Step(seconds);
    server.Service();
}

bool GameWorlds::RunUntil(const std::function<bool()>& done, float maxSeconds) {
    for (float t = 0; t <= maxSeconds; t += 1.0f / 60) {
        if (done()) return true;
        Step();
    }
    return done();
}

void GameWorlds::Remove(GamePeer& p) {
    std::erase_if(peers, [&](const std::unique_ptr<GamePeer>& q) { return q.get() == &p; });
}

}  // namespace gametest
