/*
 * Estimates the server clock as local time plus an offset averaged from recent ping samples, and
 * smooths the round trip time separately.
 */
#include "netservice/client/TimeSync.h"

#include <algorithm>
#include <vector>

namespace netservice {

void TimeSync::Reset() { *this = TimeSync(); }

void TimeSync::AddSample(uint64_t sentLocal, uint64_t serverTime, uint64_t receivedLocal) {
    // The unsigned subtraction below would wrap.
    if (receivedLocal < sentLocal) return;
    uint64_t rtt = receivedLocal - sentLocal;
    // The server read its clock about half a round trip before we got the answer.
    int64_t sampleOffset = int64_t(serverTime + rtt / 2) - int64_t(receivedLocal);
    samples.push_back({sampleOffset, rtt});
    if (samples.size() > kWindow) samples.pop_front();

    std::vector<Sample> sorted(samples.begin(), samples.end());
    std::sort(sorted.begin(), sorted.end(), [](const Sample& a, const Sample& b) { return a.rtt < b.rtt; });
    // The faster half, rounded up: 8 samples use 4, 3 use 2.
    size_t use = std::max<size_t>(1, (sorted.size() + 1) / 2);
    int64_t sum = 0;
    for (size_t i = 0; i < use; ++i) sum += sorted[i].offset;
    // Sent 1000, received 1200, server 5000: offset 3900, so local 1300 reads 5200.
    offset = sum / int64_t(use);

    double ms = double(rtt) / 1000.0;
    rttMs = synced ? rttMs + (ms - rttMs) * 0.125 : ms;
    synced = true;
}

uint64_t TimeSync::ServerNow(uint64_t localNow) {
    if (!synced) return 0;
    int64_t t = int64_t(localNow) + offset;
    uint64_t now = t < 0 ? 0 : uint64_t(t);
    // When a new offset is lower, time holds at the last value.
    lastReturned = std::max(lastReturned, now);
    return lastReturned;
}

}  // namespace netservice
