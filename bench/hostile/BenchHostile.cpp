// The hostile attacks against a real `roomserver --workers 2` on loopback, each from 127.0.x.y
// addresses standing in for separate attackers, beside an honest client from 127.0.0.1:
//   idle      4,100 greeted idle connections from 8 addresses (then from 256 that reconnect);
//             an honest client joins a room within 5 s, 10 times out of 10
//   rooms     200 rooms asked for with no player limit from 7 addresses; the honest creates one
//   loop      a join/leave loop on a public room for --loop-seconds (120); the room stays joinable
//   guess     64 addresses guess a 3-digit room password for --guess-minutes (10); nobody gets in
// Bounded in count and time; prints one line per check and exits 1 if any failed.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <enet/enet.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "netservice/client/ClientSession.h"
#include "netservice/protocol/PacketCodec.h"
#include "netservice/protocol/SteadyClock.h"
#include "netservice/transport/EnetClientTransport.h"
#include "netservice/transport/EnetLibrary.h"

using namespace netservice;
using Wall = std::chrono::steady_clock;

namespace {

double SecondsSince(Wall::time_point t) { return std::chrono::duration<double>(Wall::now() - t).count(); }

// The server on two workers; `ports` are theirs.
struct Server {
    pid_t pid = -1;
    std::vector<uint16_t> ports;
    bool Start(const std::string& log) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            execl(ROOMSERVER_PATH, ROOMSERVER_PATH, "--port", "0", "--workers", "2", "--log", log.c_str(), nullptr);
            _exit(127);
        }
        close(fds[1]);
        std::string line;
        char c;
        while (ports.size() < 2 && read(fds[0], &c, 1) == 1) {
            if (c != '\n') {
                line += c;
                continue;
            }
            // "... listening on 127.0.0.1:P", then "worker 1 on port P": the last number.
            auto at = line.find_last_not_of("0123456789");
            if (at != std::string::npos && at + 1 < line.size()) ports.push_back(uint16_t(std::atoi(line.c_str() + at + 1)));
            line.clear();
        }
        close(fds[0]);
        return ports.size() == 2;
    }
    ~Server() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

// Many ENet connections from one source address, speaking the protocol by hand: Hello on
// connect, a ping every 5 s, and whatever the scenario sends; what comes back is decoded.
class Flock {
public:
    struct Conn {
        ENetPeer* peer = nullptr;
        bool up = false, greeted = false;
        double lastPing = 0;
        int tag = 0;  // the scenario's
    };
    std::function<void(Conn&, const Message&)> onMessage;
    std::function<void(Conn&)> onGreeted;
    std::vector<Conn> conns;
    size_t cut = 0;

    Flock(const std::string& ip, size_t peers, uint16_t port) {
        ENetAddress local{};
        enet_address_set_host_ip(&local, ip.c_str());
        host = enet_host_create(&local, peers, kEnetChannels, 0, 0);
        enet_address_set_host_ip(&target, "127.0.0.1");
        target.port = port;
        conns.resize(peers);
    }
    ~Flock() {
        if (host) enet_host_destroy(host);
    }
    bool ok() const { return host != nullptr; }
    // Every connection not up is opened again (kept up by reconnecting).
    void Refill() {
        for (auto& c : conns)
            if (!c.peer) {
                c = Conn{enet_host_connect(host, &target, kEnetChannels, 0), false, false, 0, c.tag};
                if (c.peer) c.peer->data = &c;
            }
    }
    void Send(Conn& c, const Message& m) {
        std::vector<uint8_t> b;
        if (!c.up || !PacketCodec::Append(b, m)) return;
        const Channel ch = ChannelOf(m);
        ENetPacket* p = enet_packet_create(b.data(), b.size(), ch == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (enet_peer_send(c.peer, uint8_t(ch), p) != 0) enet_packet_destroy(p);
    }
    void Service(double now) {
        ENetEvent ev;
        while (host && enet_host_service(host, &ev, 0) > 0) {
            Conn* c = ev.peer ? static_cast<Conn*>(ev.peer->data) : nullptr;
            if (ev.type == ENET_EVENT_TYPE_CONNECT && c) {
                c->up = true;
                c->lastPing = now;
                Send(*c, Hello{kProtocolVersion, "1", "idle"});
            } else if (ev.type == ENET_EVENT_TYPE_DISCONNECT && c) {
                ++cut;
                c->peer = nullptr;
                c->up = c->greeted = false;
            } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                std::vector<Message> ms;
                DecodeError error;
                if (c && PacketCodec::Decode(ev.packet->data, ev.packet->dataLength,
                                             {Direction::ToClient, Channel(ev.channelID)}, ms, error))
                    for (auto& m : ms) {
                        if (std::holds_alternative<Welcome>(m)) {
                            c->greeted = true;
                            if (onGreeted) onGreeted(*c);
                        }
                        if (onMessage) onMessage(*c, m);
                    }
                enet_packet_destroy(ev.packet);
            }
        }
        for (auto& c : conns)
            if (c.up && now - c.lastPing > 5) {
                c.lastPing = now;
                Send(c, Ping{uint64_t(now * 1e6)});
            }
        if (host) enet_host_flush(host);
    }
    size_t Greeted() const {
        size_t n = 0;
        for (auto& c : conns) n += c.greeted;
        return n;
    }

private:
    ENetHost* host = nullptr;
    ENetAddress target{};
};

// The honest player: a session from 127.0.0.1 through the first port.
struct Honest {
    SteadyClock clock;
    std::unique_ptr<ClientSession> s;
    Honest(uint16_t port) : s(std::make_unique<ClientSession>(clock)) {
        s->SetTransportFactory([port] { return std::make_unique<EnetClientTransport>("127.0.0.1", port); });
        s->SetAddressTransportFactory([](const std::string& host, uint16_t p) { return std::make_unique<EnetClientTransport>(host.empty() ? "127.0.0.1" : host, p); });
    }
    // Connects and enters `room` (creating it if asked); the seconds it took, or -1.
    double Enter(const std::string& room, bool create, const std::function<void()>& meanwhile, double limit,
                 const std::string& password = "") {
        const auto start = Wall::now();
        s->Connect("1", "honest");
        bool asked = false;
        while (SecondsSince(start) < limit) {
            s->Service();
            for (auto& e : s->TakeEvents()) {
                if (e.type == SessionEventType::ConnectedToMaster && !asked)
                    asked = create ? s->CreateRoom(room, {}, {}, password) : s->JoinRoom(room, password);
                if (e.type == SessionEventType::JoinedRoom) return SecondsSince(start);
                if (e.type == SessionEventType::JoinRoomFailed || e.type == SessionEventType::CreateRoomFailed) {
                    std::printf("    honest refused: %s\n", e.message.c_str());
                    return -1;
                }
                if (e.type == SessionEventType::Disconnected) {
                    std::printf("    honest cut: %s\n", e.message.c_str());
                    return -1;
                }
            }
            if (meanwhile) meanwhile();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return -1;
    }
};

int failures = 0;
void Check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "PASS" : "FAIL", what.c_str());
    std::fflush(stdout);
    failures += !ok;
}

double Now(Wall::time_point start) { return SecondsSince(start); }

// 4,100 greeted idle connections from 8 addresses, or 4,096 from 256 that reconnect.
void IdleFlood(int addresses, size_t perAddress, const char* name) {
    Server server;
    if (!server.Start("warning")) return Check(false, std::string(name) + ": server did not start");
    const auto start = Wall::now();
    std::vector<std::unique_ptr<Flock>> flocks;
    for (int a = 0; a < addresses; ++a) {
        const std::string ip = "127.0." + std::to_string(1 + a / 250) + "." + std::to_string(1 + a % 250);
        flocks.push_back(std::make_unique<Flock>(ip, perAddress, server.ports[0]));
        if (!flocks.back()->ok()) return Check(false, std::string(name) + ": no socket on " + ip);
    }
    auto pump = [&] {
        const double now = Now(start);
        for (auto& f : flocks) {
            f->Refill();
            f->Service(now);
        }
    };
    while (Now(start) < 20) {  // the flood builds up
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    size_t greeted = 0, cut = 0;
    for (auto& f : flocks) greeted += f->Greeted(), cut += f->cut;
    std::printf("  %s: %zu connections asked for, %zu greeted and idle now, %zu cut so far\n", name,
                size_t(addresses) * perAddress, greeted, cut);
    int in = 0;
    double worst = 0;
    for (int i = 0; i < 10; ++i) {
        Honest h(server.ports[0]);
        const double t = h.Enter("honest-" + std::to_string(i), true, pump, 5);
        if (t >= 0) ++in, worst = std::max(worst, t);
        else std::printf("    honest try %d: not in within 5 s\n", i);
    }
    greeted = cut = 0;
    for (auto& f : flocks) greeted += f->Greeted(), cut += f->cut;
    std::printf("  %s: after the tries %zu greeted and idle, %zu cut in all; slowest honest entry %.2f s\n", name,
                greeted, cut, worst);
    Check(in == 10, std::string(name) + ": honest client in a room within 5 s " + std::to_string(in) + " of 10");
}

// 200 rooms asked for with no player limit, from 7 addresses (29 connections each).
void GreedyRooms() {
    Server server;
    if (!server.Start("warning")) return Check(false, "rooms: server did not start");
    const auto start = Wall::now();
    std::vector<std::unique_ptr<Flock>> flocks;
    int made = 0, refused = 0, asked = 0, elsewhere = 0;
    for (int a = 0; a < 7; ++a) {
        flocks.push_back(std::make_unique<Flock>("127.0.2." + std::to_string(1 + a), 29, server.ports[0]));
        Flock& f = *flocks.back();
        f.onGreeted = [&, a, &f](Flock::Conn& c) {
            if (asked >= 200 || c.tag) return;
            c.tag = ++asked;
            CreateRoom m;
            m.name = "greedy-" + std::to_string(a) + "-" + std::to_string(c.tag);
            f.Send(c, m);
        };
        f.onMessage = [&](Flock::Conn&, const Message& m) {
            if (std::holds_alternative<JoinedRoom>(m)) ++made;
            if (auto* no = std::get_if<OperationFailed>(&m)) ++(no->code == ErrorCode::OnAnotherWorker ? elsewhere : refused);
        };
    }
    auto pump = [&] {
        for (auto& f : flocks) {
            f->Refill();
            f->Service(Now(start));
        }
    };
    while (Now(start) < 10) {
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::printf("  rooms: %d asked, %d made, %d sent to the other worker (not followed), %d refused\n", asked, made,
                elsewhere, refused);
    Honest h(server.ports[0]);
    const double t = h.Enter("honest-room", true, pump, 5);
    Check(t >= 0, "rooms: honest room creation works beside 200 greedy asks from 7 addresses");
}

// One address joins and leaves a public room as fast as it is answered.
void JoinLeaveLoop(double seconds) {
    Server server;
    if (!server.Start("warning")) return Check(false, "loop: server did not start");
    const auto start = Wall::now();
    Honest owner(server.ports[0]);
    if (owner.Enter("public", true, {}, 5) < 0) return Check(false, "loop: no public room");
    Flock looper("127.0.3.1", 4, server.ports[0]);
    int joins = 0, refusals = 0;
    looper.onGreeted = [&](Flock::Conn& c) { looper.Send(c, JoinRoom{"public", ""}); };
    looper.onMessage = [&](Flock::Conn& c, const Message& m) {
        if (std::holds_alternative<JoinedRoom>(m)) {
            ++joins;
            looper.Send(c, LeaveRoom{});
        } else if (std::holds_alternative<LeftRoom>(m)) {
            looper.Send(c, JoinRoom{"public", ""});
        } else if (std::holds_alternative<OperationFailed>(m)) {
            ++refusals;
            looper.Send(c, JoinRoom{"public", ""});
        }
    };
    while (Now(start) < seconds) {
        looper.Refill();
        looper.Service(Now(start));
        owner.s->Service();
        owner.s->TakeEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::printf("  loop: %d joins, %d refusals in %.0f s\n", joins, refusals, seconds);
    Honest h(server.ports[0]);
    const double t = h.Enter("public", false, [&] {
        owner.s->Service();
        owner.s->TakeEvents();
    }, 5);
    Check(t >= 0, "loop: the public room is joinable after the loop");
}

// 64 addresses guess "000", "001", ... at a private room, each sending its next guess when
// answered and a guess refused unread again.
void Guessing(double minutes) {
    Server server;
    if (!server.Start("warning")) return Check(false, "guess: server did not start");
    const auto start = Wall::now();
    Honest owner(server.ports[0]);
    if (owner.Enter("vault", true, {}, 5, "731") < 0) return Check(false, "guess: no private room");
    std::vector<std::unique_ptr<Flock>> flocks;
    int next = 0, in = 0, read = 0;
    auto guess = [&](Flock& f, Flock::Conn& c, bool again) {
        if (!again) c.tag = next++;
        char pw[8];
        std::snprintf(pw, sizeof pw, "%03d", c.tag % 1000);
        f.Send(c, JoinRoom{"vault", pw});
    };
    for (int a = 0; a < 64; ++a) {
        flocks.push_back(std::make_unique<Flock>("127.0.4." + std::to_string(1 + a), 1, server.ports[0]));
        Flock& f = *flocks.back();
        f.onGreeted = [&, &f](Flock::Conn& c) { guess(f, c, c.tag != 0); };
        f.onMessage = [&, &f](Flock::Conn& c, const Message& m) {
            if (std::holds_alternative<JoinedRoom>(m)) ++in;
            if (auto* no = std::get_if<OperationFailed>(&m)) {
                const bool unread = no->message.find("wait") != std::string::npos;
                read += !unread;
                guess(f, c, unread);
            }
        };
    }
    while (Now(start) < minutes * 60 && in == 0) {
        for (auto& f : flocks) {
            f->Refill();
            f->Service(Now(start));
        }
        owner.s->Service();
        owner.s->TakeEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::printf("  guess: %d guesses read, up to \"%03d\", in %.1f minutes\n", read, next - 1, Now(start) / 60);
    Check(in == 0, "guess: 64 addresses did not get into the private room");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> only;
    double loopSeconds = 120, guessMinutes = 10;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--loop-seconds" && i + 1 < argc) loopSeconds = std::atof(argv[++i]);
        else if (a == "--guess-minutes" && i + 1 < argc) guessMinutes = std::atof(argv[++i]);
        else if (a == "--help") {
            std::printf("usage: bench_hostile [idle|idle256|rooms|loop|guess]... [--loop-seconds S] [--guess-minutes M]\n");
            return 0;
        } else only.push_back(a);
    }
    auto wanted = [&](const char* n) {
        if (only.empty()) return true;
        for (auto& o : only)
            if (o == n) return true;
        return false;
    };
    if (!EnsureEnetInitialized()) return 2;
    signal(SIGPIPE, SIG_IGN);
    if (wanted("idle")) IdleFlood(8, 513, "idle");
    if (wanted("idle256")) IdleFlood(256, 16, "idle256");
    if (wanted("rooms")) GreedyRooms();
    if (wanted("loop")) JoinLeaveLoop(loopSeconds);
    if (wanted("guess")) Guessing(guessMinutes);
    return failures == 0 ? 0 : 1;
}
