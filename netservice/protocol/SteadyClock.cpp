/*
 * Reads the standard monotonic clock in whole microseconds; only the difference between two
 * readings has a meaning.
 */
#include "netservice/protocol/SteadyClock.h"

#include <chrono>

namespace netservice {

uint64_t SteadyClock::NowMicros() const {
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

}  // namespace netservice
