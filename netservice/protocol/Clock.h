// Time sources in microseconds: the real monotonic clock, or a hand-stepped one for tests.
#pragma once
#include <cstdint>

namespace netservice {

class Clock {
public:
    virtual ~Clock() = default;
    virtual uint64_t NowMicros() const = 0;
};

}  // namespace netservice
