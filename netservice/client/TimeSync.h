// The client's view of the server clock: offsets measured by pings, smoothed over the last
// round trips (the fastest ones count, as they carry the least queueing), never going back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>

namespace netservice {

class TimeSync {
public:
    void AddSample(uint64_t sentLocal, uint64_t serverTime, uint64_t receivedLocal);
    void Reset();
    bool Synced() const { return synced; }
    // Server clock now in microseconds; 0 before the first sample.
    uint64_t ServerNow(uint64_t localNow);
    double RoundTripMs() const { return rttMs; }
    size_t SampleCount() const { return samples.size(); }

    static constexpr size_t kWindow = 8;

private:
    struct Sample {
        int64_t offset;
        uint64_t rtt;
    };
    std::deque<Sample> samples;
    int64_t offset = 0;
    bool synced = false;
    uint64_t lastReturned = 0;
    double rttMs = 0;
};

}  // namespace netservice
