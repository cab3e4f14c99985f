#include "LoadGenerator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "LatencyHistogram.h"
#include "netservice/protocol/PacketCodec.h"
#include "netservice/protocol/SendGrid.h"
#include "netservice/transport/EnetLibrary.h"

namespace netbench {

using namespace netservice;

namespace {

// Monotonic, so a change of the wall clock cannot distort a delay or a send schedule.
int64_t NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The send time rides in the last three of the nine 16-bit values, so the packet is the
// size a character's stream is.
ValueArray StreamValues(int64_t t) {
    ValueArray v;
    // Filler: 1000, 1037 and so on up to 1185.
    for (int i = 0; i < 6; ++i) v.push_back(Value(int16_t(1000 + i * 37)));
    // The low 48 bits of the time, lowest word first: t = 70000 travels as 4464, 1, 0. That is
    // enough for almost nine years of microseconds.
    v.push_back(Value(int16_t(t & 0xFFFF)));
    v.push_back(Value(int16_t((t >> 16) & 0xFFFF)));
    v.push_back(Value(int16_t((t >> 32) & 0xFFFF)));
    return v;
}
// Puts the three words together again, or gives -1 if the array is not nine long. The step through
// uint16_t stops sign extension: a word of 40000 travels as -25536 and must come back as 40000.
int64_t StreamTime(const ValueArray& v) {
    if (v.size() != 9) return -1;
    auto part = [&](int i) { return int64_t(uint16_t(v[i].GetOr<int16_t>(0))); };
    return part(6) | (part(7) << 16) | (part(8) << 32);
}

// Warmup serves twice, before the window and after it: traffic flows as in Measure, but no latency
// is recorded.
enum class Phase : int { Setup = 0, Warmup = 1, Measure = 2, Stop = 3 };

struct Client {
    ENetPeer* peer = nullptr;
    ENetHost* host = nullptr;  // the load host it belongs to
    int room = 0, index = 0;
    int32_t actor = 0, view = 0;
    bool connected = false, greeted = false, joining = false, inRoom = false, moved = false;
    uint16_t port = 0;
    int retries = 0;
    int64_t nextStream = 0, nextRpc = 0, nextJoin = 0, nextPing = 0;
    int64_t phase = 0;  // of the room's send grid, in microseconds
    int64_t instant = 0;   // index of the next instant of the call grid
    int64_t nextSend = 0;  // when it goes out: the instant, up to the spread late
    std::vector<int64_t> held;  // the moments of the calls waiting for it
    // The server's clock less ours, from the fastest ping so far, as the game's client keeps it:
    // the grid is one of the room's network time, not of the load machine's clock.
    int64_t offset = 0, bestRtt = INT64_MAX;
    uint32_t seq = 1;
};

struct Shared {
    const LoadConfig* cfg;
    std::atomic<int> phase{int(Phase::Setup)};
    std::atomic<int> ready{0};
    std::atomic<uint64_t> delivered{0};
    std::atomic<int> connected{0}, greeted{0}, refused{0}, dropped{0}, moved{0};
    std::atomic<int64_t> windowStart{INT64_MAX}, windowEnd{INT64_MAX};
    std::atomic<uint64_t> streamsSent{0}, callsSent{0}, streamsGot{0}, callsGot{0};
    std::atomic<uint64_t> datagramsSent{0}, datagramsReceived{0};
};

void SendBytes(ENetPeer* p, bool reliable, const std::vector<uint8_t>& bytes) {
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (enet_peer_send(p, reliable ? 0 : 1, packet) != 0) enet_packet_destroy(packet);
}

void Send(ENetPeer* p, const Message& m) {
    std::vector<uint8_t> bytes;
    if (!PacketCodec::Append(bytes, m)) return;
    SendBytes(p, ChannelOf(m) == Channel::Reliable, bytes);
}

// A call carries the moment the game made it and the moment its datagram left.
Rpc Call(int32_t view, int64_t madeAt, int64_t sentAt) {
    return Rpc{view ? view : 1001, "Tick", RpcTarget::Others, {Value(int64_t(madeAt)), Value(int64_t(sentAt))}};
}

// The load host `index`'s address: 127.0.x.y from 127.0.1.1 up, never the server's 127.0.0.1.
std::string LoadAddress(int index) {
    return "127.0." + std::to_string(1 + index / 250) + "." + std::to_string(1 + index % 250);
}

std::string RoomName(const LoadConfig& cfg, int room) { return cfg.roomPrefix + std::to_string(room); }

class Worker {
public:
    // `clients` are split over `hostCount` load hosts numbered from `firstHost`.
    Worker(Shared& s, std::vector<Client> clients, int firstHost, int hostCount)
        : s(s), clients(std::move(clients)), firstHost(firstHost), hostCount(hostCount) {}

    void Run() {
        const LoadConfig& cfg = *s.cfg;
        for (int h = 0; h < hostCount; ++h) {
            ENetAddress local{};
            enet_address_set_host_ip(&local, LoadAddress(firstHost + h).c_str());
            local.port = 0;
            size_t mine = 0;
            for (size_t i = h; i < clients.size(); i += size_t(hostCount)) ++mine;
            // Twice the peers: a client that follows its room to another worker opens a second.
            ENetHost* host = enet_host_create(&local, std::max<size_t>(1, mine * 2), kEnetChannels, 0, 0);
            if (!host) return;
            hosts.push_back(host);
        }
        for (size_t i = 0; i < clients.size(); ++i) clients[i].host = hosts[i % hosts.size()];
        size_t connectedSoFar = 0;
        int64_t nextConnect = NowMicros();
        std::mt19937 rng(uint32_t(clients.empty() ? 0 : clients.front().room * 131 + clients.front().index));
        const int64_t streamEvery = int64_t(1e6 / cfg.streamHz), rpcEvery = int64_t(1e6 / cfg.rpcHz);
        // The call grid: the stream period cut into whole steps, as the game's client cuts it.
        const int64_t perStream = cfg.callStepMs > 0
                                      ? std::max<int64_t>(1, std::llround(1e3 / cfg.streamHz / cfg.callStepMs))
                                      : 1;
        const int64_t step = streamEvery / perStream;
        const bool holdCalls = cfg.aligned && cfg.callStepMs > 0;
        bool counted = false, measuring = false;
        while (s.phase.load() != int(Phase::Stop)) {
            // Clients arrive over a few seconds, as they would, not all in one millisecond.
            if (connectedSoFar < clients.size() && NowMicros() >= nextConnect) {
                for (int i = 0; i < 5 && connectedSoFar < clients.size(); ++i) {
                    Client& c = clients[connectedSoFar++];
                    c.port = cfg.echo ? cfg.echoPorts[size_t(c.room) % cfg.echoPorts.size()] : cfg.port;
                    Open(c);
                }
                nextConnect += 20'000;
            }
            // Sleep, then drain: a client blocked on its socket would make every datagram the
            // server sends on loopback pay for waking it, which a real network does not charge.
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            ENetEvent ev;
            for (ENetHost* host : hosts)
                while (enet_host_service(host, &ev, 0) > 0) {
                    Handle(ev);
                    while (enet_host_check_events(host, &ev) > 0) Handle(ev);
                }
            int64_t now = NowMicros();
            Phase phase = Phase(s.phase.load());
            // The datagrams of the window, counted by the clients' own hosts.
            if ((phase == Phase::Measure) != measuring) {
                measuring = phase == Phase::Measure;
                for (ENetHost* host : hosts) {
                    (measuring ? sent0 : sent1) += host->totalSentPackets;
                    (measuring ? received0 : received1) += host->totalReceivedPackets;
                }
            }
            for (auto& c : clients) {
                if (!c.connected) continue;
                if (!cfg.echo && c.greeted && now >= c.nextPing) {  // as real clients do, once a second
                    c.nextPing = now + 1'000'000;
                    Send(c.peer, Ping{uint64_t(now)});
                }
                if (!cfg.echo && c.greeted && !c.inRoom && !c.joining && now >= c.nextJoin) Join(c, now);
                bool active = cfg.echo ? c.connected : c.inRoom;
                if (!active || phase == Phase::Setup) continue;
                if (c.nextStream == 0) {
                    c.phase = cfg.onePhase ? 0 : int64_t(StreamPhase(RoomName(cfg, c.room)) * double(streamEvery));
                    c.instant = (now + c.offset - c.phase) / step + 1;
                    c.nextSend = c.phase + c.instant * step - c.offset + Spread(rng);
                    c.nextStream = cfg.aligned ? c.nextSend : now + int64_t(rng() % uint32_t(streamEvery));
                    c.nextRpc = now + int64_t(rng() % uint32_t(rpcEvery));
                }
                // The game makes its calls at any moment of a frame.
                if (now >= c.nextRpc) {
                    c.nextRpc += rpcEvery;
                    if (InWindow(now)) ++callsSent;
                    if (holdCalls) c.held.push_back(now);
                    else Send(c.peer, Call(c.view, now, now));
                }
                if (cfg.aligned && now >= c.nextSend) {
                    // The first frame at or after the instant: the state if one is due, and what waits.
                    if (c.instant % perStream == 0) SendStream(c, now);
                    if (!c.held.empty()) {
                        std::vector<uint8_t> bytes;
                        for (int64_t made : c.held) PacketCodec::Append(bytes, Call(c.view, made, now));
                        SendBytes(c.peer, true, bytes);
                        c.held.clear();
                    }
                    c.instant = std::max(c.instant + 1, (now + c.offset - c.phase) / step + 1);
                    c.nextSend = c.phase + c.instant * step - c.offset + Spread(rng);
                } else if (!cfg.aligned && now >= c.nextStream) {
                    c.nextStream += streamEvery;
                    SendStream(c, now);
                }
            }
            for (ENetHost* host : hosts) enet_host_flush(host);
            if (!counted) {
                int ready = 0;
                for (auto& c : clients) ready += cfg.echo ? c.connected : c.inRoom;
                if (ready == int(clients.size())) {
                    s.ready += ready;
                    counted = true;
                }
            }
        }
        for (auto& c : clients)
            if (c.peer) enet_peer_disconnect_now(c.peer, 0);
        for (ENetHost* host : hosts) {
            enet_host_flush(host);
            enet_host_destroy(host);
        }
        s.streamsSent += streamsSent;
        s.callsSent += callsSent;
        s.streamsGot += streamsGot;
        s.callsGot += callsGot;
        s.datagramsSent += sent1 - sent0;
        s.datagramsReceived += received1 - received0;
    }

    LatencyHistogram histogram, callHistogram;

private:
    void SendStream(Client& c, int64_t now) {
        if (InWindow(now)) ++streamsSent;
        ValueArray values = StreamValues(now);
        const auto count = uint16_t(values.size());
        Send(c.peer, StreamUpdate{c.view ? c.view : 1001, c.seq++, {count}, std::move(values)});
    }

    // A lateness in whole microseconds: 2.5 ms gives 0 to 2499, and no spread gives 0.
    int64_t Spread(std::mt19937& rng) const {
        const auto spread = int64_t(s.cfg->alignSpreadMs * 1000);
        return spread > 0 ? int64_t(rng() % uint64_t(spread)) : 0;
    }

    void Open(Client& c) {
        ENetAddress addr{};
        enet_address_set_host_ip(&addr, "127.0.0.1");
        addr.port = c.port;
        // The bare relay groups peers by this number; the room server ignores it.
        c.peer = enet_host_connect(c.host, &addr, kEnetChannels, uint32_t(c.room + 1));
        if (!c.peer) return;
        c.peer->data = &c;
        enet_peer_timeout(c.peer, 32, 1000, 3000);  // a handshake the server let go is retried soon
    }

    // The room is on another worker: leave this one and say Hello there.
    void Follow(Client& c, uint16_t port) {
        // Must come before Open replaces c.peer: with the link cut, Handle ignores anything still
        // arriving for the old connection.
        c.peer->data = nullptr;
        enet_peer_disconnect_now(c.peer, 0);
        c.port = port;
        Open(c);
        // Stops the main loop from sending for this client until the new server has accepted it
        // and answered Hello.
        c.connected = c.greeted = c.joining = false;
        c.moved = true;
        ++s.moved;
    }

    // Tested on the send time by sender and receiver alike, so a packet sent just before the end
    // still counts as delivered when it lands after it.
    bool InWindow(int64_t sentAt) const { return sentAt >= s.windowStart.load() && sentAt < s.windowEnd.load(); }

    void Join(Client& c, int64_t now) {
        c.joining = true;
        if (c.index == 0) {
            RoomOptions o;
            o.maxPlayers = uint8_t(s.cfg->perRoom);
            Send(c.peer, CreateRoom{RoomName(*s.cfg, c.room), "", o, {{"md", Value(uint8_t(1))}}});
        } else {
            Send(c.peer, JoinRoom{RoomName(*s.cfg, c.room), ""});
        }
        c.nextJoin = now + 200'000;
    }

    void Handle(ENetEvent& ev) {
        auto* c = static_cast<Client*>(ev.peer->data);
        if (!c) {
            // A packet handed out by an event belongs to the receiver, even when its client has
            // moved on.
            if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
            return;
        }
        switch (ev.type) {
        case ENET_EVENT_TYPE_CONNECT:
            c->connected = true;
            if (!c->moved) ++s.connected;
            if (!s.cfg->echo) Send(c->peer, Hello{kProtocolVersion, "bench", "bot"});
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            // A handshake the server let go under the burst of arrivals (they all come from
            // one address) is tried again; a client dropped once in its room stays out.
            if (!c->inRoom && c->retries++ < 5) {
                // Five fresh attempts in all; the sixth loss outside a room counts as dropped.
                c->connected = c->greeted = c->joining = false;
                Open(*c);
                break;
            }
            c->connected = c->inRoom = false;
            ++s.dropped;
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            OnPacket(*c, ev.channelID, ev.packet->data, ev.packet->dataLength);
            enet_packet_destroy(ev.packet);
            break;
        default: break;
        }
    }

    void OnPacket(Client& c, uint8_t channel, const uint8_t* data, size_t size) {
        std::vector<Message> ms;
        DecodeError err;
        Direction dir = s.cfg->echo ? Direction::ToServer : Direction::ToClient;  // the bare relay passes ours on as they are
        if (!PacketCodec::Decode(data, size, {dir, Channel(channel)}, ms, err)) return;
        const bool measuring = s.phase.load() == int(Phase::Measure);
        int64_t now = NowMicros();
        for (auto& m : ms) {
            if (auto* w = std::get_if<Welcome>(&m)) {
                if (c.bestRtt == INT64_MAX) c.offset = int64_t(w->serverTime) - now;
                c.greeted = true;
                ++s.greeted;
            } else if (auto* p = std::get_if<Pong>(&m)) {
                const int64_t rtt = now - int64_t(p->clientTime);
                if (rtt >= 0 && rtt < c.bestRtt) {
                    c.bestRtt = rtt;
                    c.offset = int64_t(p->serverTime) - (int64_t(p->clientTime) + now) / 2;
                }
            } else if (auto* j = std::get_if<JoinedRoom>(&m)) {
                c.inRoom = true;
                c.actor = j->actor;
                c.view = j->actor * kViewsPerActor + 1;
                Send(c.peer, Instantiate{{c.view}, "Soldier", {}, {}, 0, {Value(uint8_t(1))}, false});
            } else if (auto* r = std::get_if<Redirect>(&m)) {
                Follow(c, r->port);  // the load runs on one host: its workers' ports
                return;
            } else if (auto* f = std::get_if<OperationFailed>(&m)) {
                if (f->operation == uint8_t(MessageType::JoinRoom) || f->operation == uint8_t(MessageType::CreateRoom))
                    c.joining = false;  // not there yet: try again shortly
                if (f->code != ErrorCode::RoomNotFound) ++s.refused;
            } else if (auto* st = std::get_if<StreamEvent>(&m)) {
                int64_t sent = StreamTime(st->values);
                if (measuring) Record(now - sent);
                if (InWindow(sent)) ++streamsGot;
            } else if (auto* r = std::get_if<RpcEvent>(&m)) {
                OnCall(r->args, now, measuring);
            } else if (auto* su = std::get_if<StreamUpdate>(&m)) {
                int64_t sent = StreamTime(su->values);
                if (measuring) Record(now - sent);
                if (InWindow(sent)) ++streamsGot;
            } else if (auto* rp = std::get_if<Rpc>(&m)) {
                OnCall(rp->args, now, measuring);
            }
        }
    }

    void OnCall(const ValueArray& args, int64_t now, bool measuring) {
        const int64_t made = args.size() == 2 ? args[0].GetOr<int64_t>(0) : 0;
        const int64_t sent = args.size() == 2 ? args[1].GetOr<int64_t>(0) : 0;
        if (measuring && sent) {
            Record(now - sent);
            callHistogram.Add(now - made);
        }
        if (InWindow(made)) ++callsGot;
    }

    void Record(int64_t micros) {
        histogram.Add(micros);
        ++localDelivered;
        // Shared in steps of 1024 so the workers do not contend on each message; localDelivered
        // holds the exact number.
        if ((localDelivered & 1023) == 0) s.delivered += 1024;
    }

public:
    uint64_t localDelivered = 0;
    uint64_t streamsSent = 0, callsSent = 0, streamsGot = 0, callsGot = 0;
    uint64_t sent0 = 0, sent1 = 0, received0 = 0, received1 = 0;

private:
    Shared& s;
    std::vector<Client> clients;
    int firstHost, hostCount;
    std::vector<ENetHost*> hosts;
};

}  // namespace

LoadResult RunLoad(const LoadConfig& cfg, void (*onStart)(void*), void (*onEnd)(void*), void* user) {
    LoadResult result;
    if (!EnsureEnetInitialized()) {
        result.error = "enet_initialize failed";
        return result;
    }
    Shared s;
    s.cfg = &cfg;
    const int total = cfg.rooms * cfg.perRoom;
    std::vector<std::vector<Client>> split(size_t(cfg.threads));
    for (int i = 0; i < total; ++i) {
        Client c;
        c.room = i / cfg.perRoom;
        c.index = i % cfg.perRoom;
        split[size_t(i % cfg.threads)].push_back(c);
    }
    // Enough load hosts that none holds more than ENet's peers, and so many addresses that
    // none of them makes more than a few dozen connections.
    const int hosts = std::max(cfg.threads, cfg.hosts > 0 ? cfg.hosts : (cfg.rooms + 24) / 25);
    std::vector<std::unique_ptr<Worker>> workers;
    std::vector<std::thread> threads;
    int firstHost = 0;
    for (size_t t = 0; t < split.size(); ++t) {
        const int mine = hosts / cfg.threads + (int(t) < hosts % cfg.threads ? 1 : 0);
        workers.push_back(std::make_unique<Worker>(s, std::move(split[t]), firstHost, mine));
        firstHost += mine;
    }
    for (auto& w : workers) threads.emplace_back([&w] { w->Run(); });

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30 + total / 100);
    while (s.ready.load() < total && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    result.clientsReady = s.ready.load();
    if (result.clientsReady < total) result.error = "only " + std::to_string(result.clientsReady) + " of " +
                                                    std::to_string(total) + " clients got ready (connected " +
                                                    std::to_string(s.connected.load()) + ", greeted " +
                                                    std::to_string(s.greeted.load()) + ", refused " +
                                                    std::to_string(s.refused.load()) + ", dropped " +
                                                    std::to_string(s.dropped.load()) + ")";
    s.phase = int(Phase::Warmup);
    std::this_thread::sleep_for(std::chrono::duration<double>(cfg.warmupSeconds));
    if (onStart) onStart(user);
    auto t0 = std::chrono::steady_clock::now();
    s.windowStart = NowMicros();
    s.phase = int(Phase::Measure);
    std::this_thread::sleep_for(std::chrono::duration<double>(cfg.measureSeconds));
    s.windowEnd = NowMicros();
    s.phase = int(Phase::Warmup);
    double window = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (onEnd) onEnd(user);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // what was sent in the window lands
    s.phase = int(Phase::Stop);
    for (auto& t : threads) t.join();

    LatencyHistogram all, calls;
    uint64_t delivered = 0;
    for (auto& w : workers) {
        all.Merge(w->histogram);
        calls.Merge(w->callHistogram);
        delivered += w->localDelivered;
    }
    result.messagesPerSecond = double(delivered) / window;
    result.p50Ms = all.QuantileMs(0.50);
    result.p99Ms = all.QuantileMs(0.99);
    result.p999Ms = all.QuantileMs(0.999);
    result.callP50Ms = calls.QuantileMs(0.50);
    result.callP99Ms = calls.QuantileMs(0.99);
    result.callP999Ms = calls.QuantileMs(0.999);
    result.datagramsIn = double(s.datagramsSent.load()) / window;
    result.datagramsOut = double(s.datagramsReceived.load()) / window;
    result.samples = all.Count();
    const double receivers = cfg.perRoom - 1;
    if (s.streamsSent) result.streamsDelivered = double(s.streamsGot) / (double(s.streamsSent) * receivers);
    if (s.callsSent) result.callsDelivered = double(s.callsGot) / (double(s.callsSent) * receivers);
    result.moved = s.moved.load();
    return result;
}

}  // namespace netbench
