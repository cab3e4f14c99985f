// What a simulated link does to packets: delay, jitter (which also reorders), loss, duplicates.
#pragma once

namespace netservice {

struct LinkConditions {
    double delayMs = 0;       // one way
    double jitterMs = 0;      // extra delay, uniform in [0, jitterMs)
    double lossRate = 0;      // 0..1, per transmission
    double duplicateRate = 0; // 0..1, chance a transmission arrives twice
};

}  // namespace netservice
