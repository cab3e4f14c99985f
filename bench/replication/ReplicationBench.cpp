// What one character's replication costs on the wire: two peers in a match on the in-process
// room service, Ann walking and turning her aim; the bytes of the stream channel that her
// client sends up and that the other client receives, per second, beside the payload floor
// of nine 16-bit values 8 times a second. Bytes are the protocol's packets (message framing
// included); the transport's own headers (ENet, UDP, IP) come on top per packet.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "game/character/CharacterReads.h"
#include "engine/core/GameObject.h"
#include "game/character/CharacterSync.h"
#include "game/match/GameController.h"
#include "game/net/MultiplayerController.h"
#include "netservice/client/Network.h"
#include "netservice/protocol/ManualClock.h"
#include "netservice/server/RoomServer.h"
#include "netservice/transport/LoopbackHub.h"

namespace {

using namespace netservice;
constexpr float kFrame = 1.0f / 60;
constexpr double kFloorBytesPerSecond = 18.0 * 8;

struct StreamBytes {
    std::uint64_t up = 0, down = 0, upPackets = 0, downPackets = 0;
};

// Counts what crosses the stream channel, both ways.
class CountingClient final : public ClientTransport {
public:
    CountingClient(std::unique_ptr<ClientTransport> inner, StreamBytes& bytes) : inner_(std::move(inner)), bytes_(bytes) {}
    bool Connect() override { return inner_->Connect(); }
    void Poll(std::vector<TransportEvent>& out) override {
        const std::size_t from = out.size();
        inner_->Poll(out);
        for (std::size_t i = from; i < out.size(); ++i)
            if (out[i].kind == TransportEventKind::Received && out[i].channel == Channel::Unreliable) {
                bytes_.down += out[i].data.size();
                ++bytes_.downPackets;
            }
    }
    bool Send(Channel channel, const uint8_t* data, size_t size) override {
        if (channel == Channel::Unreliable) {
            bytes_.up += size;
            ++bytes_.upPackets;
        }
        return inner_->Send(channel, data, size);
    }
    void Disconnect() override { inner_->Disconnect(); }
    void Flush() override { inner_->Flush(); }

private:
    std::unique_ptr<ClientTransport> inner_;
    StreamBytes& bytes_;
};

struct Peer {
    std::filesystem::path profile;
    std::unique_ptr<engine::World> world;
    Network* net = nullptr;
    StreamBytes bytes;
    game::CharacterMotor* Ours() {
        engine::WorldScope scope(*world);
        auto* gc = game::GameController::instance.get();
        return gc ? gc->OurCharacter() : nullptr;
    }
};

struct Pair {
    ManualClock clock{5'000'000};
    LoopbackHub hub{clock};
    std::unique_ptr<ServerTransport> serverEnd = hub.CreateServer();
    RoomServer server{*serverEnd, clock};
    Peer peers[2];

    void Step() {
        clock.AdvanceMs(kFrame * 1000.0);
        server.Service();
        for (Peer& p : peers) p.world->Step(kFrame);
        server.Service();
    }
    template <class F> bool RunUntil(F done, int frames = 3000) {
        for (int i = 0; i < frames && !done(); ++i) Step();
        return done();
    }
    bool Build() {
        const char* assets = std::getenv("GAME_ASSETS");
        for (Peer& p : peers) {
            char tmpl[] = "/tmp/bench-replication-XXXXXX";
            p.profile = mkdtemp(tmpl);
            p.world = std::make_unique<engine::World>(engine::WorldOptions{assets ? assets : "assets", p.profile.string()});
            engine::WorldScope scope(*p.world);
            p.net = &p.world->AddSystem<Network>(&clock);
            StreamBytes* bytes = &p.bytes;
            p.net->SetTransportFactory([this, bytes] { return std::make_unique<CountingClient>(hub.CreateClient(), *bytes); });
            if (!p.world->LoadSceneNow("MainMenu")) return false;
            game::MultiplayerController::gameType = game::GameMode::PvP;
        }
        for (int i = 0; i < 3; ++i) Step();
        for (Peer& p : peers) {
            p.net->ConnectUsingSettings("1");
            if (!RunUntil([&] { return p.net->connectionState() == ClientState::ConnectedToMaster; })) return false;
            if (server.FindRoom("1", "B")) {
                p.net->JoinRoom("B");
            } else {
                Table props;
                props["md"] = Value(static_cast<std::uint8_t>(game::GameMode::PvP));
                props["mp"] = Value(static_cast<std::uint8_t>(game::MapID::Farm));
                RoomOptions o;
                o.maxPlayers = 20;
                p.net->CreateRoom("B", o, props);
            }
            if (!RunUntil([&] { return p.world->activeSceneName() == "Farm"; })) return false;
        }
        return RunUntil([&] { return peers[0].Ours() && peers[1].Ours(); });
    }
    ~Pair() {
        for (Peer& p : peers) {
            p.world.reset();
            std::error_code ec;
            std::filesystem::remove_all(p.profile, ec);
        }
    }
};

// Peer 1 keeps its own character still and its stream off, so what peer 0 sends up and what
// peer 1 receives is one character's stream.
void StreamOfOneCharacter(benchmark::State& state) {
    Pair pair;
    if (!pair.Build()) {
        state.SkipWithError("the two peers did not meet in a match");
        return;
    }
    {
        engine::WorldScope scope(*pair.peers[1].world);
        game::character::ObjectOf(pair.peers[1].Ours())->GetComponent<game::CharacterSync>()->SetEnabled(false);
    }
    game::CharacterMotor* ann = pair.peers[0].Ours();
    game::CharacterSync* sync = game::character::ObjectOf(ann)->GetComponent<game::CharacterSync>();
    for (int i = 0; i < 60; ++i) pair.Step();
    const StreamBytes start0 = pair.peers[0].bytes, start1 = pair.peers[1].bytes;
    const double seconds = 30;
    int writes = 0;
    float lastWrite = sync->lastSendTime;
    for (auto _ : state) {
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            {
                // Walking and aiming about, so the spine pose refreshes too.
                engine::WorldScope scope(*pair.peers[0].world);
                game::character::ObjectOf(ann)->transform()->SetPosition(game::character::ObjectOf(ann)->transform()->position() + engine::Vector3{0.05f, 0, 0.02f});
                if (engine::Transform* spine = sync->spineBone.get())
                    spine->SetRotation(engine::Quaternion::Euler(float(frame % 40), float(frame % 360), 0));
            }
            pair.Step();
            if (sync->lastSendTime != lastWrite) {
                ++writes;
                lastWrite = sync->lastSendTime;
            }
        }
    }
    const double up = double(pair.peers[0].bytes.up - start0.up) / seconds;
    const double down = double(pair.peers[1].bytes.down - start1.down) / seconds;
    state.counters["states_per_s"] = writes / seconds;
    state.counters["up_Bps"] = up;
    state.counters["down_Bps"] = down;
    state.counters["floor_Bps"] = kFloorBytesPerSecond;
    state.counters["up_x_floor"] = up / kFloorBytesPerSecond;
    state.counters["down_x_floor"] = down / kFloorBytesPerSecond;
    state.counters["up_packets_per_s"] = double(pair.peers[0].bytes.upPackets - start0.upPackets) / seconds;
    state.counters["down_packets_per_s"] = double(pair.peers[1].bytes.downPackets - start1.downPackets) / seconds;
}
BENCHMARK(StreamOfOneCharacter)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
