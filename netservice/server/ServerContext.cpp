#include "netservice/server/ServerContext.h"

#include "netservice/protocol/PacketCodec.h"

namespace netservice {

ServerContext::ServerContext(const Clock& clock, ServerConfig config, LogSink log)
    : clock(clock), config(config), log(std::move(log)), startMicros(clock.NowMicros()) {}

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
    OperationFailed f;
    f.operation = uint8_t(op);
    f.code = code;
    f.detail = detail < 0 ? 0 : detail;
    f.message = message.empty() ? ErrorCodeName(code) : std::move(message);
    if (f.message.size() > kMaxReasonBytes) f.message.resize(kMaxReasonBytes);
    Send(to, f);
}

}  // namespace netservice
