/*
 * Finds the NetworkView on the behaviour's own object and caches it, searching again while none is
 * held.
 */
#include "netservice/client/NetworkBehaviour.h"

#include "engine/core/GameObject.h"

namespace netservice {

ENGINE_REGISTER(NetworkBehaviour) {}

NetworkView* NetworkBehaviour::networkView() const {
    if (!view.get()) view = GetComponent<NetworkView>();
    return view.get();
}

}  // namespace netservice
