// The server end of a LoopbackHub.
#pragma once
#include <memory>

#include "netservice/transport/LoopbackHub.h"

namespace netservice {

// Holds a share of the hub state, which therefore lives at least as long as this object.
class LoopbackServer final : public ServerTransport {
public:
    explicit LoopbackServer(std::shared_ptr<LoopbackHub::State> state) : state(std::move(state)) {}
    // Marks the server as gone and leaves the links themselves untouched.
    ~LoopbackServer() override { state->serverUp = false; }

    void Poll(std::vector<TransportEvent>& out) override;
    bool Send(PeerId peer, Channel channel, const uint8_t* data, size_t size) override;
    void Disconnect(PeerId peer) override;
    void DisconnectNow(PeerId peer) override;
    // Nothing is buffered here: Send puts its frame into the pipe at once.
    void Flush() override {}
    size_t Backlog(PeerId peer) const override;

private:
    std::shared_ptr<LoopbackHub::State> state;
};

}  // namespace netservice
