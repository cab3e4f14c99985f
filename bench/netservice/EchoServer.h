// A bare ENet relay: every packet goes, as it is, to the other members of its sender's room
// (the room is the number the client gave when it connected), on the same channel, drained
// at each tick, as the room server does; but as it drains a tick's arrivals, each ENet service
// call also sends what is queued, so packets go out nearly one datagram each, as from any
// relay that passes packets on as they come. No decoding, no checks, no state: what the room
// server costs is measured against this floor, on the same traffic.
#pragma once
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace netbench {

class EchoServer {
public:
    // `hosts` ENet hosts of `peers` clients each (one host holds at most 4095), served in turn
    // by one thread; wakes every `tickMs` like the room server (0: for every datagram).
    EchoServer(int hosts, int peers, int tickMs, int cpu = -1);  // cpu >= 0: pinned to that core
    ~EchoServer();
    uint16_t Port() const { return ports.empty() ? 0 : ports.front(); }
    const std::vector<uint16_t>& Ports() const { return ports; }
    // CPU seconds its thread has used so far.
    double CpuSeconds() const { return cpuSeconds.load(); }

private:
    void Run();
    std::atomic<bool> stop{false};
    std::atomic<double> cpuSeconds{0};
    std::atomic<bool> ready{false};
    std::vector<uint16_t> ports;
    int hostCount, peers, tickMs, cpu;
    std::thread thread;
};

}  // namespace netbench
