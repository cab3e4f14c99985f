// The multi-world harness (tests/support/Worlds.h) on the engine glue's test assets: worlds
// with a Network and no profile.
#pragma once
#include <string>

#include "support/Worlds.h"

namespace nettest {

using Peer2 = testsupport::WorldPeer;

class WorldsHarness : public testsupport::Worlds {
public:
    explicit WorldsHarness(netservice::LinkConditions link = {}) : Worlds(link) {}

    Peer2& AddWorld(const std::string& nickname);
    // A world connected, in the room `room` (created by the first who asks).
    Peer2& AddInRoom(const std::string& nickname, const std::string& room);
    bool RunUntil(const std::function<bool()>& done, float maxSeconds = 5) { return Worlds::RunUntil(done, maxSeconds); }
};

}  // namespace nettest
