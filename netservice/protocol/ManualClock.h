// A clock that moves only when a test steps it.
#pragma once
#include "netservice/protocol/Clock.h"

namespace netservice {

class ManualClock final : public Clock {
public:
    explicit ManualClock(uint64_t start = 1'000'000) : now(start) {}
    uint64_t NowMicros() const override { return now; }
    void Advance(uint64_t micros) { now += micros; }
    void AdvanceMs(double ms) { now += uint64_t(ms * 1000.0); }

private:
    uint64_t now;
};

}  // namespace netservice
