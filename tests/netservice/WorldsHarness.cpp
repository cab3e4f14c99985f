#include "WorldsHarness.h"

#include <gtest/gtest.h>

namespace nettest {

using namespace netservice;

bool Peer2::Logged(const std::string& part) const {
    for (const auto& l : log)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

WorldsHarness::WorldsHarness(LinkConditions link)
    : clock(5'000'000), hub(clock), serverEnd((hub.SetConditions(link), hub.CreateServer())), server(*serverEnd, clock) {}

WorldsHarness::~WorldsHarness() {
    // Worlds go first: their objects talk to their Network while being torn down.
    peers.clear();
}

Peer2& WorldsHarness::AddWorld(const std::string& nickname) {
    auto p = std::make_unique<Peer2>();
    engine::WorldOptions o;
    o.assetRoot = NET_TEST_ASSETS;
    p->world = std::make_unique<engine::World>(o);
    Peer2* raw = p.get();
    p->world->logHook = [raw](engine::LogLevel level, std::string_view line) {
        if (level >= engine::LogLevel::Warning) raw->log.emplace_back(line);
    };
    {
        engine::WorldScope scope(*p->world);
        p->net = &p->world->AddSystem<Network>(&clock);
        p->net->SetTransportFactory([this] { return hub.CreateClient(); });
        p->net->SetNickname(nickname);
    }
    peers.push_back(std::move(p));
    return *raw;
}

Peer2& WorldsHarness::AddInRoom(const std::string& nickname, const std::string& room) {
    Peer2& p = AddWorld(nickname);
    EXPECT_TRUE(p.net->ConnectUsingSettings("1"));
    EXPECT_TRUE(RunUntil([&] { return p.net->connectionState() == ClientState::ConnectedToMaster; }));
    if (server.FindRoom("1", room)) p.net->JoinRoom(room);
    else p.net->CreateRoom(room, RoomOptions{});
    EXPECT_TRUE(RunUntil([&] { return p.net->inRoom(); })) << nickname;
    return p;
}

void WorldsHarness::Step(float seconds) {
    clock.AdvanceMs(seconds * 1000.0);
    server.Service();
    for (auto& p : peers) p->world->Step(seconds);
    server.Service();
}

bool WorldsHarness::RunUntil(const std::function<bool()>& done, float maxSeconds) {
    for (float t = 0; t <= maxSeconds; t += 1.0f / 60) {
        if (done()) return true;
        Step();
    }
    return done();
}

void WorldsHarness::Run(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) Step();
}

}  // namespace nettest
