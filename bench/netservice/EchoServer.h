// A bare ENet host that sends every packet straight back on its channel: no decoding, no
// rooms. What the room server costs is measured against this.
#pragma once
#include <atomic>
#include <cstdint>
#include <thread>

namespace netbench {

class EchoServer {
public:
    // Sized for `peers` clients; wakes every `tickMs` like the room server (0: for every datagram).
    EchoServer(int peers, int tickMs, int cpu = -1);  // cpu >= 0: pinned to that core
    ~EchoServer();
    uint16_t Port() const { return port; }
    // CPU seconds its thread has used so far.
    double CpuSeconds() const { return cpuSeconds.load(); }

private:
    void Run();
    std::atomic<bool> stop{false};
    std::atomic<double> cpuSeconds{0};
    std::atomic<uint16_t> port{0};
    int peers, tickMs, cpu;
    std::thread thread;
};

}  // namespace netbench
