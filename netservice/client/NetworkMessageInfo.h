// What a remote-call handler or a stream reader learns about the message besides its values.
#pragma once
#include <cstdint>

namespace netservice {

class NetworkView;

struct NetworkMessageInfo {
    int32_t sender = 0;      // actor number as the server saw it; our own for local calls
    double timestamp = 0;    // network time (seconds) when the server relayed it
    NetworkView* view = nullptr;
};

}  // namespace netservice
