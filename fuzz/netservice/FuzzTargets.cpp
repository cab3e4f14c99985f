#include "FuzzTargets.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "netservice/protocol/ManualClock.h"
#include "netservice/protocol/PacketCodec.h"
#include "netservice/protocol/ReadStream.h"
#include "netservice/protocol/WriteStream.h"
#include "netservice/server/RoomServer.h"
#include "netservice/transport/LoopbackHub.h"

namespace netfuzz {

using namespace netservice;

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
        std::abort();
    }
}

// Whatever decodes re-encodes, and the re-encoding decodes to the same messages.
void Packet(const uint8_t* data, size_t size, Direction direction) {
    if (size == 0) return;
    Channel channel = (data[0] & 1) ? Channel::Unreliable : Channel::Reliable;
    std::vector<Message> out;
    DecodeError error;
    if (!PacketCodec::Decode(data + 1, size - 1, {direction, channel}, out, error)) {
        Check(out.empty(), "a refused packet left messages behind");
        Check(!error.reason.empty(), "a refusal without a reason");
        Check(error.offset <= size - 1, "error offset beyond the packet");
        return;
    }
    std::vector<uint8_t> again;
    for (const auto& m : out) Check(PacketCodec::Append(again, m), "a decoded message does not encode");
    std::vector<Message> back;
    Check(PacketCodec::Decode(again.data(), again.size(), {direction, channel}, back, error), "re-encoding refused");
    Check(back.size() == out.size(), "re-encoding changed the message count");
}

}  // namespace

void ServerPacket(const uint8_t* data, size_t size) { Packet(data, size, Direction::ToServer); }
void ClientPacket(const uint8_t* data, size_t size) { Packet(data, size, Direction::ToClient); }

void Value(const uint8_t* data, size_t size) {
    ReadStream rs(data, size);
    netservice::Value v;
    if (!SerializeValue(rs, v)) {
        Check(rs.error != nullptr, "a refused value without a reason");
        return;
    }
    std::vector<uint8_t> again;
    WriteStream ws(again);
    Check(SerializeValue(ws, v) && !ws.failed, "a decoded value does not encode");
    Check(again.size() == rs.Offset() && std::equal(again.begin(), again.end(), data), "encoding is not canonical");
}

void RoomServerInput(const uint8_t* data, size_t size) {
    ManualClock clock;
    LoopbackHub hub(clock);
    auto serverEnd = hub.CreateServer();
    ServerConfig config;
    config.cacheMaxEntries = 16;
    RoomServer server(*serverEnd, clock, config);
    std::unique_ptr<ClientTransport> clients[2] = {hub.CreateClient(), hub.CreateClient()};
    std::vector<TransportEvent> evs;
    for (auto& c : clients) c->Connect();
    for (int i = 0; i < 3; ++i) {
        server.Service();
        for (auto& c : clients) c->Poll(evs);
    }
    // Both greet, so that the fuzzed bytes reach room logic and not only the version check.
    for (auto& c : clients) {
        std::vector<uint8_t> hello;
        PacketCodec::Append(hello, Hello{kProtocolVersion, "1", "fuzz"});
        c->Send(Channel::Reliable, hello.data(), hello.size());
    }
    // [client and channel byte][length byte][bytes] ...
    size_t at = 0;
    while (at + 2 <= size) {
        uint8_t who = data[at], len = data[at + 1];
        at += 2;
        size_t n = std::min<size_t>(len, size - at);
        if (n > 0)
            clients[who & 1]->Send((who & 2) ? Channel::Unreliable : Channel::Reliable, data + at, n);
        at += n;
        clock.AdvanceMs(who >> 2);
        server.Service();
        for (auto& c : clients) c->Poll(evs);
        evs.clear();
    }
    server.Shutdown();
    server.Service();
}

}  // namespace netfuzz
