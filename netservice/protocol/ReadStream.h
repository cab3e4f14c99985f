// Reads little-endian fields from a byte span; never reads past its end and remembers why it stopped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace netservice {

class ReadStream {
public:
    static constexpr bool kReading = true;
    ReadStream(const uint8_t* data, size_t size) : p(data), end(data + size), begin(data) {}

    bool U8(uint8_t& v) { return Fixed(v); }
    bool U16(uint16_t& v) { return Fixed(v); }
    bool U32(uint32_t& v) { return Fixed(v); }
    bool U64(uint64_t& v) { return Fixed(v); }
    bool F32(float& v) { return Fixed(v); }
    bool F64(double& v) { return Fixed(v); }
    // LEB128, at most five bytes; a non-minimal or overlong form is malformed.
    bool VarU32(uint32_t& v) {
        uint32_t result = 0;
        for (int i = 0; i < 5; ++i) {
            if (p >= end) return Fail("truncated varint");
            uint8_t b = *p++;
            if (i == 4 && (b & 0xF0)) return Fail("varint overflows 32 bits");
            result |= uint32_t(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) {
                if (i > 0 && b == 0) return Fail("non-minimal varint");
                v = result;
                return true;
            }
        }
        return Fail("varint too long");
    }
    bool Raw(uint8_t* data, size_t n) {
        if (Remaining() < n) return Fail("truncated");
        if (n == 0) return true;  // an empty array may have no storage at all
        std::memcpy(data, p, n);
        p += n;
        return true;
    }
    // Points at the next n bytes without copying them.
    const uint8_t* Take(size_t n) {
        if (Remaining() < n) { Fail("truncated"); return nullptr; }
        const uint8_t* at = p;
        p += n;
        return at;
    }
    bool Fail(const char* why) {
        if (!error) { error = why; errorOffset = size_t(p - begin); }
        return false;
    }

    size_t Remaining() const { return size_t(end - p); }
    size_t Offset() const { return size_t(p - begin); }

    const char* error = nullptr;
    size_t errorOffset = 0;

private:
    template <class T> bool Fixed(T& v) {
        if (Remaining() < sizeof(T)) return Fail("truncated");
        std::memcpy(&v, p, sizeof(T));
        p += sizeof(T);
        return true;
    }
    const uint8_t* p;
    const uint8_t* end;
    const uint8_t* begin;
};

}  // namespace netservice
