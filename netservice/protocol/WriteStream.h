// Appends little-endian fields to a byte buffer; the write side of the templated serializers.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

namespace netservice {

class WriteStream {
public:
    static constexpr bool kReading = false;
    explicit WriteStream(std::vector<uint8_t>& out) : out(out) {}

    bool U8(uint8_t& v) { out.push_back(v); return true; }
    bool U16(uint16_t& v) { return Fixed(v); }
    bool U32(uint32_t& v) { return Fixed(v); }
    bool U64(uint64_t& v) { return Fixed(v); }
    bool F32(float& v) { return Fixed(v); }
    bool F64(double& v) { return Fixed(v); }
    bool VarU32(uint32_t& v) {
        uint32_t x = v;
        while (x >= 0x80) { out.push_back(uint8_t(x | 0x80)); x >>= 7; }
        out.push_back(uint8_t(x));
        return true;
    }
    bool Raw(uint8_t* data, size_t n) {
        if (n) out.insert(out.end(), data, data + n);
        return true;
    }
    // Writers refuse values the reader would refuse, so a bad value never leaves this peer.
    bool Fail(const char*) { failed = true; return false; }

    bool failed = false;

private:
    template <class T> bool Fixed(T& v) {
        uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));  // the machines we ship on are little-endian
        out.insert(out.end(), b, b + sizeof(T));
        return true;
    }
    std::vector<uint8_t>& out;
};

}  // namespace netservice
