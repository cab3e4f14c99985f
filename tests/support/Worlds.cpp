#include "support/Worlds.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/RandomSeeds.h"

namespace testsupport {

namespace {
// A phone's clock: the same pace as the harness's, another reading.
class SkewedClock final : public netservice::Clock {
public:
    SkewedClock(const netservice::Clock& base, int64_t skew) : base(base), skew(skew) {}
    uint64_t NowMicros() const override { return uint64_t(int64_t(base.NowMicros()) + skew); }

private:
    const netservice::Clock& base;
    int64_t skew;
};
}  // namespace

bool WorldPeer::Logged(const std::string& part) const {
    for (const auto& l : log)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

int WorldPeer::ScenesNamed(const std::string& name) const {
    int n = 0;
    for (const auto& s : scenes) n += s == name;
    return n;
}

namespace {
// GAME_TEST_LINK=lossy runs every harness that asked for a perfect link on a bad one instead:
// delay, jitter (so reordering), loss and duplicates, drawn from GAME_TEST_LINK_SEED (default 1),
// so a failure repeats with the same seed.
bool LossyRun() {
    const char* v = std::getenv("GAME_TEST_LINK");
    return v && std::string(v) == "lossy";
}
std::uint64_t LinkSeed() {
    const char* v = std::getenv("GAME_TEST_LINK_SEED");
    return v && *v ? std::strtoull(v, nullptr, 10) : 1;
}
netservice::LinkConditions Chosen(netservice::LinkConditions asked) {
    const bool perfect = asked.delayMs == 0 && asked.jitterMs == 0 && asked.lossRate == 0 && asked.duplicateRate == 0;
    if (!perfect || !LossyRun()) return asked;
    netservice::LinkConditions bad;
    bad.delayMs = 40;
    bad.jitterMs = 25;
    bad.lossRate = 0.03;
    bad.duplicateRate = 0.02;
    return bad;
}
}  // namespace

Worlds::Worlds(netservice::LinkConditions link, netservice::ServerConfig config)
    : RoomService(Chosen(link), std::move(config), LinkSeed()) {}

// Worlds go first: their objects talk to their Network while being torn down.
Worlds::~Worlds() { peers.clear(); }

WorldPeer& Worlds::Add(const WorldSetup& setup) {
    auto p = std::make_unique<WorldPeer>();
    engine::WorldOptions o;
    o.assetRoot = setup.assetRoot;
    if (setup.profile) o.profileDir = p->profile.emplace("world-profile").root();
    p->world = std::make_unique<engine::World>(o);
    // Each peer's random draws repeat from run to run (a test may fix its own instead), so that a
    // failure on one machine repeats on the next with the same link seed.
    engine::RandomSeeds::Fix(*p->world, 9000 + std::uint32_t(peers.size()));
    WorldPeer* raw = p.get();
    if (setup.keepLog) {
        const bool all = setup.logAll;
        p->world->logHook = [raw, all](engine::LogLevel level, std::string_view line) {
            if (all || level >= engine::LogLevel::Warning) raw->log.emplace_back(line);
        };
    }
    p->world->sceneLoaded.Subscribe([raw](const std::string& name) { raw->scenes.push_back(name); });
    {
        engine::WorldScope scope(*p->world);
        const netservice::Clock* own = &clock;
        if (setup.clockSkewMicros != 0) own = (p->skewedClock = std::make_unique<SkewedClock>(clock, setup.clockSkewMicros)).get();
        p->net = &p->world->AddSystem<netservice::Network>(own);
        if (setup.online && setup.wrapTransport)
            p->net->SetTransportFactory([this, wrap = setup.wrapTransport] { return wrap(hub.CreateClient()); });
        else if (setup.online) p->net->SetTransportFactory([this] { return hub.CreateClient(); });
        else p->net->SetTransportFactory([] { return std::unique_ptr<netservice::ClientTransport>(); });
        if (!setup.nickname.empty()) p->net->SetNickname(setup.nickname);
        if (setup.beforeScene) setup.beforeScene();
        if (!setup.scene.empty()) {
            std::string error;
            EXPECT_TRUE(p->world->LoadSceneNow(setup.scene, &error)) << error;
        }
    }
    peers.push_back(std::move(p));
    return *raw;
}

void Worlds::Remove(WorldPeer& p) {
    // Destroys the world too, so `p` must not be used afterwards.
    std::erase_if(peers, [&](const std::unique_ptr<WorldPeer>& q) { return q.get() == &p; });
}

void Worlds::Step(float seconds) {
    clock.AdvanceMs(seconds * 1000.0);
    if (serverRunning) server.Service();
    for (auto* s : plainSessions) s->Service();
    for (auto& p : peers) p->world->Step(seconds);
    // A second pass lets the server handle what the worlds sent in this step, as far as the link
    // has delivered it.
    if (serverRunning) server.Service();
}

void Worlds::StepOnly(WorldPeer& p, float seconds) {
    clock.AdvanceMs(seconds * 1000.0);
    if (serverRunning) server.Service();
    for (auto* s : plainSessions) s->Service();
    p.world->Step(seconds);
    if (serverRunning) server.Service();
}

bool Worlds::RunUntil(const std::function<bool()>& done, float maxSeconds) {
    // The condition is tested before the first step, so one that already holds takes no time.
    for (float t = 0; t <= maxSeconds; t += 1.0f / 60) {
        if (done()) return true;
        Step();
    }
    return done();
}

void Worlds::Run(float seconds) {
    // Part of a step counts as a whole one: 0.04 seconds takes three steps, at 0, 0.017 and 0.033.
    for (float t = 0; t < seconds; t += 1.0f / 60) Step();
}

}  // namespace testsupport
