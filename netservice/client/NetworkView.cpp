/*
 * Connects a view to its world's Network: it is claimed on Awake and forgotten on destroy, and
 * ownership questions and remote calls are passed on by view id or pointer. The network is looked
 * up on every call, and each of these methods copes with there being none.
 */
#include "netservice/client/NetworkView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "netservice/client/Network.h"

ENGINE_ENUM_NAMES(netservice::OwnershipOption, {{"Fixed", 0}, {"Takeover", 1}, {"Request", 2}})

namespace netservice {

ENGINE_REGISTER(NetworkView) {
    t.Field("viewID", &NetworkView::viewID).Range(0, kLastSceneView);
    t.Field("observed", &NetworkView::observed);
    t.Field("ownershipTransfer", &NetworkView::ownershipTransfer);
}

void NetworkView::Awake() {
    if (Network* net = Network::Current()) net->Claim(this);
}

void NetworkView::OnDestroy() {
    if (Network* net = Network::Current()) net->Forget(this);
}

int32_t NetworkView::ownerActor() const {
    Network* net = Network::Current();
    // Outside a room this is 0 although isMine is true there, so comparing actor numbers is no
    // substitute for isMine.
    return net && net->inRoom() ? net->session().EffectiveOwner(viewID) : 0;
}

bool NetworkView::isMine() const {
    Network* net = Network::Current();
    if (!net || !net->inRoom()) return true;
    return net->session().IsMine(viewID);
}

bool NetworkView::SendRpc(const std::string& method, RpcTarget target, ValueArray args) {
    Network* net = Network::Current();
    if (!net) {
        engine::Log::Error("RPC ", method, ": this world has no network");
        return false;
    }
    return net->SendRpc(this, method, target, std::move(args));
}

bool NetworkView::RequestOwnership() {
    Network* net = Network::Current();
    if (!net || !net->inRoom() || isMine()) return false;
    return net->session().RequestOwnership(viewID);
}

bool NetworkView::TransferOwnership(int32_t actor) {
    Network* net = Network::Current();
    if (!net || !net->inRoom()) return false;
    // Network::OnOwnershipRequested has already checked isMine when a Takeover view gets here;
    // this guards direct calls from the game.
    if (!isMine()) {
        engine::Log::Warning("view ", viewID, ": only its owner can give it away");
        return false;
    }
    return net->session().TransferOwnership(viewID, actor);
}

void NetworkView::Observe(engine::Component* component) {
    // A component listed twice would be serialized twice and counted as two parts of the stream.
    for (auto& r : observed)
        if (r.get() == component) return;
    observed.emplace_back(component);
}

}  // namespace netservice
