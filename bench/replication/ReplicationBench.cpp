// What one character's replication costs on the wire: two peers in a match on the in-process
// room service, Ann walking and turning her aim; the bytes of the stream channel that her
// client sends up and that the other client receives, per second, beside the payload floor
// of nine 16-bit values 8 times a second. Bytes are the protocol's packets (message framing
// included); the transport's own headers (ENet, UDP, IP) come on top per packet.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/character/CharacterReads.h"
#include "game/character/CharacterSync.h"
#include "game/support/GameWorlds.h"

namespace {

using namespace netservice;
constexpr float kFrame = 1.0f / 60;
// 18 bytes x 8 = 144 bytes a second.
constexpr double kFloorBytesPerSecond = 18.0 * 8;

// Running totals since the peer was set up. They are not reset, so a measurement subtracts a copy
// taken at its start.
struct StreamBytes {
    std::uint64_t up = 0, down = 0, upPackets = 0, downPackets = 0;
};

// Counts what crosses the stream channel, both ways.
class CountingClient final : public ClientTransport {
public:
    // Keeps a reference to the counters, which must therefore outlive this transport.
    CountingClient(std::unique_ptr<ClientTransport> inner, StreamBytes& bytes) : inner_(std::move(inner)), bytes_(bytes) {}
    bool Connect() override { return inner_->Connect(); }
    void Poll(std::vector<TransportEvent>& out) override {
        // The inner Poll appends to out, so counting starts at the old size; events the caller
        // already had in the list are not counted again.
        const std::size_t from = out.size();
        inner_->Poll(out);
        for (std::size_t i = from; i < out.size(); ++i)
            if (out[i].kind == TransportEventKind::Received && out[i].channel == Channel::Unreliable) {
                bytes_.down += out[i].data.size();
                ++bytes_.downPackets;
            }
    }
    bool Send(Channel channel, const uint8_t* data, size_t size) override {
        // Counted before the packet is handed on, whatever the inner Send returns. Other channels
        // pass through uncounted.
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

// Ann and Bob in a deathmatch on the farm (the tests' harness), each client's stream counted.
struct Pair {
    gametest::GameWorlds w;
    gametest::GamePeer* peers[2] = {};
    StreamBytes bytes[2];
    game::CharacterMotor* Ours(int i) { return gametest::peers::Ours(w, *peers[i]); }
    void Step() { w.Step(kFrame); }
    bool Build() {
        for (int i = 0; i < 2; ++i) {
            StreamBytes* counted = &bytes[i];
            peers[i] = &w.AddPeer(i == 0 ? "Ann" : "Bob", [counted](std::unique_ptr<ClientTransport> inner) {
                return std::unique_ptr<ClientTransport>(std::make_unique<CountingClient>(std::move(inner), *counted));
            });
        }
        return gametest::peers::MeetInMatch(w, *peers[0], *peers[1]);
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
        engine::WorldScope scope(*pair.peers[1]->world);
        game::character::ObjectOf(pair.Ours(1))->GetComponent<game::CharacterSync>()->SetEnabled(false);
    }
    game::CharacterMotor* ann = pair.Ours(0);
    game::CharacterSync* sync = game::character::ObjectOf(ann)->GetComponent<game::CharacterSync>();
    for (int i = 0; i < 60; ++i) pair.Step();
    const StreamBytes start0 = pair.bytes[0], start1 = pair.bytes[1];
    const double seconds = 30;
    int writes = 0;
    float lastWrite = sync->lastSendTime;
    for (auto _ : state) {
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            {
                // Walking and aiming about, so the spine pose refreshes too.
                engine::WorldScope scope(*pair.peers[0]->world);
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
    const double up = double(pair.bytes[0].up - start0.up) / seconds;
    const double down = double(pair.bytes[1].down - start1.down) / seconds;
    state.counters["states_per_s"] = writes / seconds;
    state.counters["up_Bps"] = up;
    state.counters["down_Bps"] = down;
    state.counters["floor_Bps"] = kFloorBytesPerSecond;
    state.counters["up_x_floor"] = up / kFloorBytesPerSecond;
    state.counters["down_x_floor"] = down / kFloorBytesPerSecond;
    state.counters["up_packets_per_s"] = double(pair.bytes[0].upPackets - start0.upPackets) / seconds;
    state.counters["down_packets_per_s"] = double(pair.bytes[1].downPackets - start1.downPackets) / seconds;
}
BENCHMARK(StreamOfOneCharacter)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
