// The network's clock: the world's own. Simulated frames (headless, fixed-step) see the network
// time those frames add up to; windowed play, whose world runs on real time, sees real time.
#pragma once
#include "engine/core/World.h"
#include "netservice/protocol/Clock.h"

namespace app {

class FrameClock final : public netservice::Clock {
public:
    explicit FrameClock(engine::World& world) : world_(world) {}
    uint64_t NowMicros() const override {
        return static_cast<uint64_t>(world_.clock().realtimeSinceStartup * 1e6);
    }

private:
    engine::World& world_;
};

}  // namespace app
