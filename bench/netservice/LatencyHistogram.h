// Latencies in 10 µs buckets up to 1 s; cheap to add to from a hot loop, merged at the end.
#pragma once
#include <cstdint>
#include <vector>

namespace netbench {

class LatencyHistogram {
public:
    LatencyHistogram() : buckets(100'000, 0) {}
    void Add(int64_t micros) {
        if (micros < 0) micros = 0;
        size_t b = size_t(micros / 10);
        ++buckets[b < buckets.size() ? b : buckets.size() - 1];
        ++count;
    }
    void Merge(const LatencyHistogram& o) {
        for (size_t i = 0; i < buckets.size(); ++i) buckets[i] += o.buckets[i];
        count += o.count;
    }
    // Milliseconds at quantile q (0..1).
    double QuantileMs(double q) const {
        if (count == 0) return 0;
        uint64_t want = uint64_t(q * double(count - 1)) + 1, seen = 0;
        for (size_t i = 0; i < buckets.size(); ++i) {
            seen += buckets[i];
            if (seen >= want) return double(i) * 0.01 + 0.005;
        }
        return double(buckets.size()) * 0.01;
    }
    uint64_t Count() const { return count; }
    void Clear() {
        std::fill(buckets.begin(), buckets.end(), 0);
        count = 0;
    }

private:
    std::vector<uint32_t> buckets;
    uint64_t count = 0;
};

}  // namespace netbench
