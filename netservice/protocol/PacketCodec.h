// Framing: a packet is one or more messages, each [type u8][payload length varint][payload].
// The decoder refuses the whole packet at the first fault and says where and why.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "netservice/protocol/MessageTable.h"

namespace netservice {

struct DecodeError {
    std::string reason;
    size_t offset = 0;  // byte offset in the packet where reading stopped
    bool tooLarge = false;  // the fault is a size bound, not a malformed byte
};

// How a side reads: the server accepts only ToServer messages, a client only ToClient ones,
// each only on the channel the table gives it.
struct DecodeRules {
    Direction accept = Direction::ToServer;
    Channel channel = Channel::Reliable;
};

inline constexpr size_t kMaxMessagesPerPacket = 512;

class PacketCodec {
public:
    // Appends one framed message; false (and the packet untouched) if a field is out of range.
    static bool Append(std::vector<uint8_t>& packet, const Message& message);
    // Bytes the framed message takes, or 0 if it could not be encoded.
    static size_t Measure(const Message& message);
    // Decodes a whole packet; on failure `out` holds nothing and `error` says why.
    static bool Decode(const uint8_t* data, size_t size, const DecodeRules& rules, std::vector<Message>& out,
                       DecodeError& error);
    // A single framed message's payload size limit on a channel.
    static size_t PayloadLimit(Channel channel);
};

}  // namespace netservice
