/*
 * Runs the relay on one thread that owns the ENet hosts, the room table and the loop. The
 * constructor starts that thread and waits until the ports are known; the destructor raises a flag
 * and joins. In between, each pass drains the hosts in turn, using the room number kept on each
 * peer to find who gets a packet.
 */
#include "EchoServer.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <chrono>
#include <unordered_map>
#include <vector>

#include "netservice/transport/EnetLibrary.h"

namespace netbench {

EchoServer::EchoServer(int hosts, int peers, int tickMs, int cpu)
    : hostCount(hosts < 1 ? 1 : hosts), peers(peers), tickMs(tickMs), cpu(cpu) {
    netservice::EnsureEnetInitialized();
    thread = std::thread([this] { Run(); });
    while (!ready.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

EchoServer::~EchoServer() {
    stop = true;
    thread.join();
}

void EchoServer::Run() {
    if (cpu >= 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
        pthread_setaffinity_np(pthread_self(), sizeof set, &set);
    }
    std::vector<ENetHost*> hosts;
    for (int i = 0; i < hostCount; ++i) {
        ENetAddress addr{};
        enet_address_set_host_ip(&addr, "127.0.0.1");
        // Port 0 lets the system pick a free port, which is read back from the socket below.
        addr.port = 0;
        ENetHost* host = enet_host_create(&addr, size_t(peers), netservice::kEnetChannels, 0, 0);
        // The relay goes on with the hosts already made, so ports may hold fewer entries than
        // asked for, or none.
        if (!host) break;
        netservice::ApplyEnetLimits(host);
        enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, 4 * 1024 * 1024);
        enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, 4 * 1024 * 1024);
        ENetAddress bound{};
        enet_socket_get_address(host->socket, &bound);
        ports.push_back(bound.port);
        hosts.push_back(host);
    }
    // Set only once ports is complete: it never changes afterwards, so callers read it without a
    // lock.
    ready = true;
    // Room numbers are unique over the hosts: a room's clients all go to one.
    std::unordered_map<uint32_t, std::vector<ENetPeer*>> rooms;
    uint64_t events = 0;
    // The clock counts the calling thread alone, so this must run on the relay thread. 2 s and
    // 500,000,000 ns give 2.5.
    auto ReadCpu = [this] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        cpuSeconds = double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
    };
    auto next = std::chrono::steady_clock::now();
    while (!stop) {
        if (tickMs > 0) {
            // Counted from the last deadline, not from now, so a slow pass does not shift later
            // ticks.
            next += std::chrono::milliseconds(tickMs);
            std::this_thread::sleep_until(next);
        }
        for (ENetHost* host : hosts) {
            ENetEvent ev;
            // Without a tick only the first host waits for traffic: the others are looked at as it wakes.
            int got = enet_host_service(host, &ev, tickMs > 0 || host != hosts.front() ? 0 : 1);
            while (got > 0) {
                if (ev.type == ENET_EVENT_TYPE_CONNECT) {
                    netservice::KeepUnreliableOpen(ev.peer);
                    ev.peer->data = reinterpret_cast<void*>(uintptr_t(ev.data));
                    rooms[ev.data].push_back(ev.peer);
                } else if (ev.type == ENET_EVENT_TYPE_DISCONNECT) {
                    auto& members = rooms[uint32_t(reinterpret_cast<uintptr_t>(ev.peer->data))];
                    std::erase(members, ev.peer);
                } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                    // The one packet object goes to every other member; ENet frees it once sent.
                    for (ENetPeer* p : rooms[uint32_t(reinterpret_cast<uintptr_t>(ev.peer->data))])
                        if (p != ev.peer) enet_peer_send(p, ev.channelID, ev.packet);
                    // A count of zero means no send took the packet, as when the sender is alone
                    // in its room.
                    if (ev.packet->referenceCount == 0) enet_packet_destroy(ev.packet);
                }
                got = enet_host_check_events(host, &ev);
                if (got == 0) got = enet_host_service(host, &ev, 0);
                // Saturated, the drain never ends: the reading must not wait for it.
                if ((++events & 255) == 0) ReadCpu();
            }
            enet_host_flush(host);
        }
        ReadCpu();
    }
    // Frees the peers that rooms points to, so it must follow the loop.
    for (ENetHost* host : hosts) enet_host_destroy(host);
}

}  // namespace netbench
