// The real monotonic clock.
#pragma once
#include "netservice/protocol/Clock.h"

namespace netservice {

class SteadyClock final : public Clock {
public:
    uint64_t NowMicros() const override;
};

}  // namespace netservice
