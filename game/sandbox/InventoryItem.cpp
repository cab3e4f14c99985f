/*
 * Counts down a placed item's hit points and removes it when they run out. In a room the removal
 * goes to all peers and the view's owner carries it out; outside a room the object is destroyed
 * directly.
 */
#include "game/sandbox/InventoryItem.h"

#include "engine/core/GameObject.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"
#include "netservice/client/RpcRegistry.h"

namespace game {

using netservice::RpcCaller;
using netservice::RpcTarget;

ENGINE_REGISTER(InventoryItem) {
    t.Field("hp", &InventoryItem::hp).Range(0, 100000);
    t.Field("linearSize", &InventoryItem::linearSize).Range(0, 1000);
    t.Field("order", &InventoryItem::order);
}
// Whoever shot it says so; only the owner acts on it, and a removed item stays removed.
NETWORK_RPCS(InventoryItem) { t.Rpc("DestroySelfR", &InventoryItem::DestroySelfR, RpcCaller::Anyone); }

std::string InventoryItem::templateName() const {
    return _templateName.empty() ? gameObject()->name : _templateName;
}

void InventoryItem::ApplyDamage(float val, int) {
    // The negated comparison rejects NaN along with zero and negative damage.
    if (!(val > 0)) return;
    // Only this peer's hp changes here; the call below carries the removal, not the damage.
    hp -= val;
    if (hp > 0) return;
    ++destroyCalls_;
    auto* view = GetComponent<netservice::NetworkView>();
    netservice::Network* net = netservice::Network::Current();
    if (view && net && net->inRoom()) view->RPC("DestroySelfR", RpcTarget::All);
    else DestroySelfR();
}

void InventoryItem::DestroySelfR() {
    auto* view = GetComponent<netservice::NetworkView>();
    netservice::Network* net = netservice::Network::Current();
    if (view && net && net->inRoom()) {
        // The isDestroyed test absorbs repeats, since each further hit at zero hp or below asks
        // again.
        if (view->isMine() && !isDestroyed()) net->Destroy(gameObject());
    } else if (!isDestroyed()) {
        engine::Destroy(gameObject());
    }
}

}  // namespace game
