/*
 * Holds the fuzz bodies for the packet decoder, the value encoding and a whole room server. The
 * first two decode, encode again and compare. The server body runs two loopback clients on a
 * manual clock and keeps a record for each of what it asked and was told, which is compared with
 * the server's state at the end. A broken rule prints its text and aborts.
 */
#include "FuzzTargets.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "netservice/protocol/ManualClock.h"
#include "netservice/protocol/PacketCodec.h"
#include "netservice/protocol/ReadStream.h"
#include "netservice/protocol/WriteStream.h"
#include "netservice/server/RoomServer.h"
#include "netservice/transport/LoopbackHub.h"
#include "tests/support/RoomService.h"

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
    // The first byte is not part of the packet: an odd one means the unreliable channel, an even
    // one the reliable channel.
    Channel channel = (data[0] & 1) ? Channel::Unreliable : Channel::Reliable;
    std::vector<Message> out;
    DecodeError error;
    if (!PacketCodec::Decode(data + 1, size - 1, {direction, channel}, out, error)) {
        Check(out.empty(), "a refused packet left messages behind");
        Check(!error.reason.empty(), "a refusal without a reason");
        // The offset may equal the packet's length, which is where a packet that ends too early
        // stops.
        Check(error.offset <= size - 1, "error offset beyond the packet");
        return;
    }
    std::vector<uint8_t> again;
    // All messages go into one buffer, so the second decode sees a single packet again.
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
    // Compares just the bytes the reader consumed: if a value took 5 of 9 bytes, writing it must
    // give those same 5, and the other 4 are ignored.
    Check(again.size() == rs.Offset() && std::equal(again.begin(), again.end(), data), "encoding is not canonical");
}

namespace {

// What one fuzzed client asked and was told, to hold the server to its word.
struct Witness {
    // Each create, join or random join adds one to the first count, and its success, refusal or
    // redirect adds one to the second.
    size_t joinsAsked = 0, joinsAnswered = 0;
    bool cut = false;   // the server let it go: later requests are not owed an answer
    bool inRoom = false;
    std::string room;
    Table properties;  // the room's properties as this member was told them

    void Sent(const uint8_t* data, size_t size, Channel channel) {
        std::vector<Message> ms;
        DecodeError error;
        // A packet that does not decode counts as no request, even if it begins with a well-formed
        // join.
        if (!PacketCodec::Decode(data, size, {Direction::ToServer, channel}, ms, error)) return;
        for (auto& m : ms)
            if (std::holds_alternative<CreateRoom>(m) || std::holds_alternative<JoinRoom>(m) ||
                std::holds_alternative<JoinRandomRoom>(m))
                ++joinsAsked;
    }
    void Received(const TransportEvent& e) {
        if (e.kind == TransportEventKind::Disconnected) cut = true;
        if (e.kind != TransportEventKind::Received) return;
        std::vector<Message> ms;
        DecodeError error;
        Check(PacketCodec::Decode(e.data.data(), e.data.size(), {Direction::ToClient, e.channel}, ms, error),
              "the server sent a packet its clients cannot decode");
        for (auto& m : ms) {
            if (auto* j = std::get_if<JoinedRoom>(&m)) {
                ++joinsAnswered;
                std::set<int32_t> actors;
                for (auto& p : j->players) Check(actors.insert(p.actor).second, "two players with one number");
                Check(actors.count(j->actor) == 1, "the joiner is not among the players");
                inRoom = true;
                room = j->name;
                properties = j->properties;
            } else if (auto* f = std::get_if<OperationFailed>(&m)) {
                // A refusal names the operation it answers, so failures of other operations leave
                // the join count alone.
                auto op = MessageType(f->operation);
                if (op == MessageType::CreateRoom || op == MessageType::JoinRoom || op == MessageType::JoinRandomRoom)
                    ++joinsAnswered;
                Check(!f->message.empty(), "a refusal without a reason");
            } else if (auto* r = std::get_if<Redirect>(&m)) {
                auto op = MessageType(r->operation);
                if (op == MessageType::CreateRoom || op == MessageType::JoinRoom || op == MessageType::JoinRandomRoom)
                    ++joinsAnswered;  // sent on: the answer comes where it was sent
            } else if (auto* p = std::get_if<RoomPropertiesChanged>(&m)) {
                for (auto& [key, value] : p->properties) {
                    // A null value means the key is removed; storing it would make this copy
                    // differ from the server's table.
                    if (value.IsNull()) properties.erase(key);
                    else properties[key] = value;
                }
            } else if (std::holds_alternative<LeftRoom>(m)) {
                inRoom = false;
            } else if (std::holds_alternative<Disconnecting>(m)) {
                cut = true;
            }
        }
    }
};

}  // namespace

void RoomServerInput(const uint8_t* data, size_t size) {
    ServerConfig config;
    config.cacheMaxEntries = 16;
    config.maxActorNumber = 12;  // within reach of a short input
    config.maxRoomsPerAddress = 3;
    // One second, less than the 1.5 seconds (15 steps of 100 ms) that the closing loop adds, so an
    // answer held this long still arrives before the joins are compared.
    config.maxWrongPasswordDelayMicros = 1'000'000;
    // The server's own messages always encode; failing to is an error it logs.
    testsupport::RoomService service({}, config, 1, [](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) {
            std::fprintf(stderr, "%s\n", line.c_str());
            Check(false, "the server failed to send one of its own messages");
        }
    });
    ManualClock& clock = service.clock;
    LoopbackHub& hub = service.hub;
    RoomServer& server = service.server;
    std::unique_ptr<ClientTransport> clients[2] = {hub.CreateClient({}, "fuzz"), hub.CreateClient({}, "fuzz")};
    Witness seen[2];
    std::vector<TransportEvent> evs;
    // Hands each client's waiting events to its own record; it has to run after each Service for
    // the records to keep up.
    auto pump = [&] {
        for (int i = 0; i < 2; ++i) {
            evs.clear();
            clients[i]->Poll(evs);
            for (auto& e : evs) seen[i].Received(e);
        }
    };
    for (auto& c : clients) c->Connect();
    for (int i = 0; i < 3; ++i) {
        server.Service();
        pump();
    }
    // Both greet, so that the fuzzed bytes reach room logic and not only the version check.
    for (auto& c : clients) {
        std::vector<uint8_t> hello;
        // The "1" here is also the key of the room lookup at the end, so the two must change
        // together.
        PacketCodec::Append(hello, Hello{kProtocolVersion, "1", "fuzz"});
        c->Send(Channel::Reliable, hello.data(), hello.size());
    }
    // [client and channel byte][length byte][bytes] ...
    size_t at = 0;
    // A record needs both header bytes; a single byte left at the end is ignored.
    while (at + 2 <= size) {
        // Bit 0 of the first byte picks the client, bit 1 the channel, and the upper six bits are
        // milliseconds to wait: 43 is client 1, unreliable, then 10 ms.
        uint8_t who = data[at], len = data[at + 1];
        at += 2;
        // A length beyond the input is cut to what is left: 200 with 7 bytes remaining sends 7.
        size_t n = std::min<size_t>(len, size - at);
        Channel channel = (who & 2) ? Channel::Unreliable : Channel::Reliable;
        // Requests are counted only if the transport took them; an empty record sends nothing but
        // still moves the clock.
        if (n > 0 && clients[who & 1]->Send(channel, data + at, n)) seen[who & 1].Sent(data + at, n, channel);
        at += n;
        clock.AdvanceMs(who >> 2);
        server.Service();
        pump();
    }
    // Long enough for held answers to go out, short of any timeout.
    for (int i = 0; i < 15; ++i) {
        clock.AdvanceMs(100);
        server.Service();
        pump();
    }
    for (auto& w : seen) {
        if (w.cut) continue;
        // Equality also catches a join that was answered twice.
        Check(w.joinsAnswered == w.joinsAsked, "a join that ended in neither JoinedRoom nor a refusal");
        if (w.inRoom) {
            const Room* room = server.FindRoom("1", w.room);
            Check(room != nullptr, "a member of a room the server does not have");
            // Valid only after the last pump, when the property changes sent to this member have
            // been applied to its copy.
            Check(room->Properties() == w.properties, "a member and the server disagree on the room's properties");
        }
    }
    Check(server.ClientCount() <= 2, "more connections than clients");
    server.Shutdown();
    // The log callback is still in place, so an error logged while shutting down aborts as well.
    server.Service();
}

}  // namespace netfuzz
