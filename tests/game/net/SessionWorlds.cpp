#include "SessionWorlds.h"

#include <atomic>
#include <fstream>
#include <random>

#include <gtest/gtest.h>
#include <unistd.h>

namespace sessiontest {

bool SessionPeer::Logged(const std::string& part) const {
    for (const auto& l : log)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

int SessionPeer::ScenesNamed(const std::string& name) const {
    int n = 0;
    for (const auto& s : scenes) n += s == name;
    return n;
}

namespace {
std::filesystem::path FreshDir(const std::string& kind) {
    static std::atomic<int> counter{0};
    std::random_device rd;
    auto p = std::filesystem::temp_directory_path() /
             (kind + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}
}  // namespace

TestAssets::TestAssets() : root_(FreshDir("session-assets")) {}
TestAssets::~TestAssets() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}
void TestAssets::Write(const std::string& relative, const std::string& content) const {
    const auto p = root_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

void WriteSessionScenes(const TestAssets& a) {
    a.Write("project.json", R"({"startScene": "MainMenu", "fixedTimestep": 0.02})");
    a.Write("scenes/MainMenu.json", R"({"objects": [
      {"name": "MultiplayerController", "components": [
        {"type": "MultiplayerController", "networkGameVersion": 1, "selectedMapID": "Farm", "MAX_PLAYER_COUNT": 10}]},
      {"name": "Menu", "components": [
        {"type": "ScreenManager", "currentScreen": {"ref": "Menu/Main"}, "mainMenuScreen": {"ref": "Menu/Main"}}],
       "children": [{"name": "Main", "components": [{"type": "MainMenuScreen"}]}]}
    ]})");
    const char* map = R"({"objects": [{"name": "GameController", "components": [{"type": "GameController"}]}]})";
    a.Write("scenes/Farm.json", map);
    a.Write("scenes/Dust2.json", map);
}

SessionWorlds::SessionWorlds(std::string root)
    : assetRoot(std::move(root)), clock(5'000'000), hub(clock), serverEnd(hub.CreateServer()), server(*serverEnd, clock) {}

SessionWorlds::~SessionWorlds() {
    std::vector<std::filesystem::path> profiles;
    for (auto& p : peers) profiles.push_back(p->profile);
    peers.clear();  // worlds first: their objects talk to their Network while being torn down
    for (auto& dir : profiles) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
}

SessionPeer& SessionWorlds::Add(const std::string& nickname, bool online, const std::function<void()>& beforeMenu) {
    auto p = std::make_unique<SessionPeer>();
    p->profile = FreshDir("session-profile");
    p->world = std::make_unique<engine::World>(engine::WorldOptions{assetRoot, p->profile.string(), false});
    SessionPeer* raw = p.get();
    p->world->logHook = [raw](engine::LogLevel, std::string_view line) { raw->log.emplace_back(line); };
    p->world->sceneLoaded.Subscribe([raw](const std::string& name) { raw->scenes.push_back(name); });
    {
        engine::WorldScope scope(*p->world);
        p->net = &p->world->AddSystem<netservice::Network>(&clock);
        if (online) p->net->SetTransportFactory([this] { return hub.CreateClient(); });
        else p->net->SetTransportFactory([] { return std::unique_ptr<netservice::ClientTransport>(); });
        p->net->SetNickname(nickname);
        if (beforeMenu) beforeMenu();
        std::string error;
        EXPECT_TRUE(p->world->LoadSceneNow("MainMenu", &error)) << error;
    }
    peers.push_back(std::move(p));
    raw->world->Step(1.0f / 60);
    return *raw;
}

void SessionWorlds::Step(float seconds) {
    clock.AdvanceMs(seconds * 1000.0);
    if (serverRunning) server.Service();
    for (auto* s : plainSessions) s->Service();
    for (auto& p : peers) p->world->Step(seconds);
    if (serverRunning) server.Service();
}

bool SessionWorlds::RunUntil(const std::function<bool()>& done, float maxSeconds) {
    for (float t = 0; t <= maxSeconds; t += 1.0f / 60) {
        if (done()) return true;
        Step();
    }
    return done();
}

void SessionWorlds::Run(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) Step();
}

}  // namespace sessiontest
