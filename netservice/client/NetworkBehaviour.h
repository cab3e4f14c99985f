// A behaviour on a networked object: reaches its network view and may take part in the
// object's replication stream.
#pragma once
#include "engine/core/Behaviour.h"
#include "netservice/client/NetworkMessageInfo.h"
#include "netservice/client/NetworkView.h"
#include "netservice/client/Stream.h"

namespace netservice {

class NetworkBehaviour : public engine::Behaviour {
    ENGINE_COMPONENT(NetworkBehaviour, engine::Behaviour)

    // The view on this object, or null.
    NetworkView* networkView() const;
    bool isMine() const {
        NetworkView* v = networkView();
        return v && v->isMine();
    }

    // When listed as observed: on the owner at the send rate (write into the stream), on
    // copies whenever a stream arrives (read from it, in the order it was written).
    virtual void OnSerializeNetworkView(Stream& stream, const NetworkMessageInfo& info) {}

private:
    mutable engine::Ref<NetworkView> view;
};

}  // namespace netservice
