// A client end of a LoopbackHub.
#pragma once
#include <memory>

#include "netservice/transport/LoopbackHub.h"

namespace netservice {

class LoopbackClient final : public ClientTransport {
public:
    LoopbackClient(std::shared_ptr<LoopbackHub::State> state, LinkConditions conditions, std::string address)
        : state(std::move(state)), conditions(conditions), address(std::move(address)) {}
    ~LoopbackClient() override;

    bool Connect() override;
    void Poll(std::vector<TransportEvent>& out) override;
    bool Send(Channel channel, const uint8_t* data, size_t size) override;
    void Disconnect() override;
    void Flush() override {}

private:
    std::shared_ptr<LoopbackHub::State> state;
    LinkConditions conditions;
    std::string address;
    std::shared_ptr<LoopbackHub::Link> link;
    std::vector<TransportEvent> pending;  // events of a link that could not even start
};

}  // namespace netservice
