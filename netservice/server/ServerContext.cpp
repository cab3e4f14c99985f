/*
 * Turns typed messages into framed bytes, queues them on a client's connection and counts refusals
 * on the way. An empty frame means the message could not be encoded. Refuse counts and queues what
 * RefusalFrame builds; calling RefusalFrame directly does neither, so an answer can be held back.
 * Redirects share the refusal counters but travel through Send.
 */
#include "netservice/server/ServerContext.h"

#include "netservice/protocol/PacketCodec.h"

namespace netservice {

std::string ClipText(std::string text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    text.resize(maxBytes);
    // Never end inside a character: a broken one would not encode.
    size_t cut = text.size();
    while (cut > 0 && (uint8_t(text[cut - 1]) & 0xC0) == 0x80) --cut;
    // With maxBytes 4, "ab" plus a three-byte character is cut to 61 62 E2 82. The loop steps back
    // over 82, the lead E2 promises 3 bytes but 2 remain, so "ab" is left.
    if (cut > 0 && uint8_t(text[cut - 1]) >= 0xC0) {
        uint8_t lead = uint8_t(text[cut - 1]);
        size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (text.size() - (cut - 1) < len) text.resize(cut - 1);
    }
    return text;
}

// Without a configured origin, ServerTime() starts near ClockEpochMicros; with one, servers
// reading the same clock agree on the time.
ServerContext::ServerContext(const Clock& clock, ServerConfig config, LogSink log)
    : clock(clock), config(config), log(std::move(log)), startMicros(config.clockOriginMicros ? config.clockOriginMicros : clock.NowMicros()) {}

void ServerContext::Log(LogLevel level, const std::string& line) const {
    if (log) log(level, line);
}

std::vector<uint8_t> ServerContext::Frame(const Message& m) {
    std::vector<uint8_t> out;
    PacketCodec::Append(out, m);  // our own messages are within range by construction
    return out;
}

void ServerContext::Send(ClientConnection& to, const Message& m) {
    auto framed = Frame(m);
    if (framed.empty()) {
        Log(LogLevel::Error, std::string("could not encode ") + MessageTypeName(uint8_t(TypeOf(m))));
        return;
    }
    to.Queue(ChannelOf(m), framed);
}

void ServerContext::Refuse(ClientConnection& to, MessageType op, ErrorCode code, int32_t detail, std::string message) {
    ++stats.refused;
    // The modulo keeps an out-of-range code inside the array.
    ++stats.refusedBy[uint8_t(code) % kErrorCodeCount];
    to.Queue(Channel::Reliable, RefusalFrame(op, code, detail, std::move(message)));
}

void ServerContext::Redirect(ClientConnection& to, MessageType op, const std::string& host, uint16_t port,
                             std::string message) {
    ++stats.refused;
    ++stats.refusedBy[uint8_t(ErrorCode::OnAnotherWorker)];
    // Qualified because the method's own name hides the message type here.
    netservice::Redirect r;
    r.operation = uint8_t(op);
    r.host = host;
    r.port = port;
    r.message = ClipText(std::move(message), kMaxReasonBytes);
    Send(to, r);
}

std::vector<uint8_t> ServerContext::RefusalFrame(MessageType op, ErrorCode code, int32_t detail, std::string message) {
    OperationFailed f;
    f.operation = uint8_t(op);
    f.code = code;
    f.detail = detail < 0 ? 0 : detail;
    f.message = message.empty() ? ErrorCodeName(code) : std::move(message);
    f.message = ClipText(std::move(f.message), kMaxReasonBytes);
    return Frame(f);
}

}  // namespace netservice
