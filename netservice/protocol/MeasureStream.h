// Counts the bytes a message would take without writing them.
#pragma once
#include <cstddef>
#include <cstdint>

namespace netservice {

// Stands in for a writer in the messages' Serialize templates, adding up field sizes in `bytes`
// while leaving the values alone; the count carries on across calls.
class MeasureStream {
public:
    static constexpr bool kReading = false;

    bool U8(uint8_t&) { bytes += 1; return true; }
    bool U16(uint16_t&) { bytes += 2; return true; }
    bool U32(uint32_t&) { bytes += 4; return true; }
    bool U64(uint64_t&) { bytes += 8; return true; }
    bool F32(float&) { bytes += 4; return true; }
    bool F64(double&) { bytes += 8; return true; }
    // Seven bits per byte, at least one even for zero: 300 takes two.
    bool VarU32(uint32_t& v) {
        uint32_t x = v;
        do { ++bytes; x >>= 7; } while (x);
        return true;
    }
    bool Raw(uint8_t*, size_t n) { bytes += n; return true; }
    bool Fail(const char*) { failed = true; return false; }

    size_t bytes = 0;
    bool failed = false;
};

}  // namespace netservice
