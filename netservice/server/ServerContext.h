// What every part of the server shares: the clock, the settings, the log, the counters,
// and the way a message goes to one client.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "netservice/protocol/Clock.h"
#include "netservice/protocol/Enums.h"
#include "netservice/protocol/MessageTable.h"
#include "netservice/protocol/ServiceLog.h"
#include "netservice/server/ClientConnection.h"
#include "netservice/server/ServerConfig.h"

namespace netservice {

struct ServerStats {
    uint64_t messagesIn = 0;
    uint64_t rpcsRelayed = 0;    // deliveries, one per receiving client
    uint64_t streamsRelayed = 0;
    uint64_t streamsDropped = 0;  // from a non-owner, stale, or for an unknown view
    uint64_t refused = 0;         // OperationFailed sent
    uint64_t cutOff = 0;          // clients disconnected by the server
    uint64_t refusedBy[kErrorCodeCount] = {};
    uint64_t cutOffBy[kDisconnectCauseCount] = {};
    uint64_t queueDrops = 0;      // streams not sent to a client that is behind
    uint64_t backlogCuts = 0;     // clients cut for not keeping up
    uint64_t roomlessCuts = 0;    // greeted clients in no room cut to make way
    uint64_t joinsAnswered = 0;   // JoinedRoom sent
};

// At most `maxBytes` of `text`, cut at a character boundary.
std::string ClipText(std::string text, size_t maxBytes);

class ServerContext {
public:
    ServerContext(const Clock& clock, ServerConfig config, LogSink log);

    uint64_t Now() const { return clock.NowMicros(); }
    // The room clock the peers share: microseconds since the server started plus `ClockEpochMicros`,
    // 64 bits, never wraps. A client reads 0 while it does not know the clock yet, so the room's
    // clock never reads that small: a peer can tell "not known" from "just started".
    static constexpr uint64_t ClockEpochMicros = 10'000'000;
    uint64_t ServerTime() const { return clock.NowMicros() - startMicros + ClockEpochMicros; }

    void Log(LogLevel level, const std::string& line) const;
    static std::vector<uint8_t> Frame(const Message& m);
    void Send(ClientConnection& to, const Message& m);
    void Refuse(ClientConnection& to, MessageType op, ErrorCode code, int32_t detail = 0, std::string message = {});
    // Sends the client on to `host` (empty: the host it is on) and `port`, where it asks `op` again;
    // counted with the refusals, as on another worker.
    void Redirect(ClientConnection& to, MessageType op, const std::string& host, uint16_t port, std::string message);
    // The same, framed: for an answer that is held back and sent later.
    static std::vector<uint8_t> RefusalFrame(MessageType op, ErrorCode code, int32_t detail, std::string message);

    const Clock& clock;
    const ServerConfig config;
    ServerStats stats;

private:
    LogSink log;
    uint64_t startMicros;
};

}  // namespace netservice
