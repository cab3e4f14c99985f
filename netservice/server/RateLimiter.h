// Token bucket: `rate` tokens a second up to `burst`; spending fails when the bucket is short.
#pragma once
#include <algorithm>
#include <cstdint>

namespace netservice {

class RateLimiter {
public:
    RateLimiter() = default;
    RateLimiter(double rate, double burst, uint64_t now) : rate(rate), burst(burst), tokens(burst), last(now) {}

    bool Spend(double cost, uint64_t now) {
        Refill(now);
        if (tokens < cost) return false;
        tokens -= cost;
        return true;
    }
    bool CanSpend(double cost, uint64_t now) {
        Refill(now);
        return tokens >= cost;
    }

    bool IsFull(uint64_t now) {
        Refill(now);
        return tokens >= burst;
    }

private:
    void Refill(uint64_t now) {
        if (now > last) {
            tokens = std::min(burst, tokens + rate * double(now - last) / 1e6);
            last = now;
        }
    }
    double rate = 0, burst = 0, tokens = 0;
    uint64_t last = 0;
};

}  // namespace netservice
