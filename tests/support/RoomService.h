// One in-process room service on one simulated clock: the ground every multi-peer harness
// stands on, the tests' worlds, the benchmarks' arenas and the fuzzers' raw clients alike.
// Header only, and only the room service's own layers, so a fuzz build needs nothing more.
#pragma once
#include <cstdint>
#include <memory>

#include "netservice/protocol/ManualClock.h"
#include "netservice/server/RoomServer.h"
#include "netservice/transport/LinkConditions.h"
#include "netservice/transport/LoopbackHub.h"

namespace testsupport {

struct RoomService {
    explicit RoomService(netservice::LinkConditions link = {}, netservice::ServerConfig config = {}, std::uint64_t seed = 1,
                         netservice::LogSink log = {})
        : clock(5'000'000),
          hub(clock, seed),
          serverEnd((hub.SetConditions(link), hub.CreateServer())),
          server(*serverEnd, clock, std::move(config), std::move(log)) {}

    netservice::ManualClock clock;
    netservice::LoopbackHub hub;
    std::unique_ptr<netservice::ServerTransport> serverEnd;
    netservice::RoomServer server;
};

}  // namespace testsupport
