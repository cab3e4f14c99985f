// CPU time and resident memory of a process, read from /proc.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace netbench {

struct CpuSeconds {
    double user = 0;
    double system = 0;
};

// Fields 14 and 15 of /proc/PID/stat; zero when the process is gone.
inline CpuSeconds ProcessCpuTimes(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    auto close = line.rfind(')');
    if (close == std::string::npos) return {};
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    const double tick = double(sysconf(_SC_CLK_TCK));
    return {double(utime) / tick, double(stime) / tick};
}

// User plus system CPU seconds the process has used.
inline double ProcessCpuSeconds(pid_t pid) {
    const CpuSeconds t = ProcessCpuTimes(pid);
    return t.user + t.system;
}

// The kernel's share of it.
inline double ProcessSystemSeconds(pid_t pid) { return ProcessCpuTimes(pid).system; }

inline uint64_t ProcessRssKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            uint64_t kb = 0;
            in >> kb;
            return kb;
        }
        std::string skip;
        std::getline(in, skip);
    }
    return 0;
}

}  // namespace netbench
