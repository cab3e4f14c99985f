/*
 * Encodes messages into framed packets and decodes them back, with one message table expanded by
 * macro into a lookup by type byte, a decoding switch and a name switch. Encoding runs a message's
 * Serialize twice, first to measure it and then to write it. Decoding reads a frame's header,
 * checks it against the lookup and the caller's rules, and only then gives the payload bytes to
 * the matching message type. Nothing that changes is kept between calls.
 */
#include "netservice/protocol/PacketCodec.h"

#include <array>

#include "netservice/protocol/MeasureStream.h"
#include "netservice/protocol/ReadStream.h"
#include "netservice/protocol/WriteStream.h"

namespace netservice {

namespace {

// Test known first: a byte with no row keeps the default direction and channel, which mean
// nothing.
struct TypeInfo {
    bool known = false;
    Direction direction = Direction::ToServer;
    Channel channel = Channel::Reliable;
};

// 256 entries, one for each value of a uint8_t, so a type byte from the wire indexes the table
// without a bounds check.
constexpr std::array<TypeInfo, 256> BuildTypeTable() {
    std::array<TypeInfo, 256> t{};
#define NETSERVICE_ROW(name, id, dir, chan) t[id] = TypeInfo{true, Direction::dir, Channel::chan};
    NETSERVICE_MESSAGES(NETSERVICE_ROW)
#undef NETSERVICE_ROW
    return t;
}
constexpr auto kTypes = BuildTypeTable();

// The stream counts offsets from the payload's start, so base, the payload's place in the packet,
// is added to them. With a one-byte type and a one-byte length in front, a fault at payload byte 5
// is reported as 7.
template <class T> bool DecodeAs(const uint8_t* p, size_t n, Message& out, DecodeError& error, size_t base) {
    T msg;
    ReadStream rs(p, n);
    if (!msg.Serialize(rs)) {
        error.reason = std::string(MessageTraits<T>::label) + ": " + (rs.error ? rs.error : "malformed");
        error.offset = base + rs.errorOffset;
        return false;
    }
    // The declared length must match the fields exactly; a payload with bytes left over is
    // refused.
    if (rs.Remaining() != 0) {
        error.reason = std::string(MessageTraits<T>::label) + ": trailing bytes";
        error.offset = base + rs.Offset();
        return false;
    }
    out = std::move(msg);
    return true;
}

bool DecodeOne(uint8_t type, const uint8_t* p, size_t n, Message& out, DecodeError& error, size_t base) {
    switch (MessageType(type)) {
#define NETSERVICE_CASE(name, id, dir, chan) \
    case MessageType::name: return DecodeAs<name>(p, n, out, error, base);
        NETSERVICE_MESSAGES(NETSERVICE_CASE)
#undef NETSERVICE_CASE
    }
    // Reached only for a byte with no row; Decode has already refused those through kTypes, which
    // is built from the same rows.
    error.reason = "unknown message type";
    error.offset = base;
    return false;
}

}  // namespace

const char* MessageTypeName(uint8_t type) {
    switch (MessageType(type)) {
#define NETSERVICE_NAME(name, id, dir, chan) \
    case MessageType::name: return #name;
        NETSERVICE_MESSAGES(NETSERVICE_NAME)
#undef NETSERVICE_NAME
    }
    return "unknown";
}

MessageType TypeOf(const Message& m) {
    return std::visit([](const auto& x) -> MessageType {
        using T = std::decay_t<decltype(x)>;
        // An empty Message has no traits to ask, so it yields type 0.
        if constexpr (std::is_same_v<T, std::monostate>) return MessageType(0);
        else return MessageTraits<T>::type;
    }, m);
}

Channel ChannelOf(const Message& m) { return kTypes[uint8_t(TypeOf(m))].channel; }

size_t PacketCodec::PayloadLimit(Channel channel) {
    return channel == Channel::Reliable ? kMaxReliablePayload : kMaxUnreliablePayload;
}

bool PacketCodec::Append(std::vector<uint8_t>& packet, const Message& message) {
    return std::visit([&](const auto& x) -> bool {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) return false;
        else {
            // Measure first, so that the bytes go straight into the packet and a refusal leaves it untouched.
            MeasureStream ms;
            // Serialize is not const because the same function fills the fields when reading,
            // hence the cast.
            if (!const_cast<T&>(x).Serialize(ms) || ms.failed) return false;
            if (ms.bytes > PayloadLimit(MessageTraits<T>::channel)) return false;
            uint32_t len = uint32_t(ms.bytes);
            MeasureStream hs;
            hs.VarU32(len);
            // The header counts here, though not in the payload limit above. A 200-byte payload
            // needs a two-byte length, so it adds 1 + 2 + 200 = 203 bytes.
            if (packet.size() + 1 + hs.bytes + ms.bytes > kMaxPacketBytes) return false;
            const size_t before = packet.size();
            packet.reserve(before + 1 + hs.bytes + ms.bytes);
            WriteStream ws(packet);
            uint8_t type = uint8_t(MessageTraits<T>::type);
            ws.U8(type);
            ws.VarU32(len);
            // The length is already written in front of the payload, so this pass must produce
            // exactly the measured bytes. If it does not, the packet is cut back to its old size.
            if (!const_cast<T&>(x).Serialize(ws) || ws.failed || packet.size() - before != 1 + hs.bytes + ms.bytes) {
                packet.resize(before);
                return false;
            }
            return true;
        }
    }, message);
}

// A framed message takes at least two bytes, so 0 can stand for failure. Size limits are not
// applied here: Append may still refuse a message that has a size.
size_t PacketCodec::Measure(const Message& message) {
    return std::visit([&](const auto& x) -> size_t {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) return 0;
        else {
            MeasureStream ms;
            if (!const_cast<T&>(x).Serialize(ms) || ms.failed) return 0;
            uint32_t len = uint32_t(ms.bytes);
            MeasureStream hs;
            hs.VarU32(len);
            return 1 + hs.bytes + ms.bytes;
        }
    }, message);
}

bool PacketCodec::Decode(const uint8_t* data, size_t size, const DecodeRules& rules, std::vector<Message>& out,
                         DecodeError& error) {
    out.clear();
    auto fail = [&](const char* why, size_t at, bool tooLarge = false) {
        out.clear();
        error.reason = why;
        error.offset = at;
        error.tooLarge = tooLarge;
        return false;
    };
    if (size == 0) return fail("empty packet", 0);
    if (size > kMaxPacketBytes) return fail("packet too large", 0, true);
    ReadStream rs(data, size);
    while (rs.Remaining() > 0) {
        // Tested before the header is read: 512 messages pass, and a 513th is refused at its first
        // byte.
        if (out.size() >= kMaxMessagesPerPacket) return fail("too many messages in one packet", rs.Offset());
        size_t at = rs.Offset();
        uint8_t type = 0;
        uint32_t len = 0;
        if (!rs.U8(type) || !rs.VarU32(len)) return fail(rs.error, rs.errorOffset);
        const TypeInfo& info = kTypes[type];
        if (!info.known) return fail("unknown message type", at);
        if (info.direction != rules.accept) return fail("message sent the wrong way", at);
        if (info.channel != rules.channel) return fail("message on the wrong channel", at);
        // Comes before Take, so an oversized length is reported as too large even when its bytes
        // are not there.
        if (len > PayloadLimit(info.channel)) return fail("message too large", at, true);
        size_t payloadAt = rs.Offset();
        // Points into data without copying, so data must stay unchanged until DecodeOne returns.
        const uint8_t* payload = rs.Take(len);
        if (!payload) return fail("truncated message", payloadAt);
        Message m;
        // DecodeOne has already filled in the reason and offset, so fail() is not used; it would
        // overwrite them.
        if (!DecodeOne(type, payload, len, m, error, payloadAt)) {
            out.clear();
            return false;
        }
        out.push_back(std::move(m));
    }
    return true;
}

}  // namespace netservice
