// Network's frame phases: what the session reports is turned into game events, objects,
// remote calls and stream reads in the receive phase; owned streams go out in the send phase.
#include <cmath>

#include "engine/core/Log.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkBehaviour.h"
#include "netservice/client/RpcRegistry.h"
#include "netservice/protocol/SendGrid.h"

namespace netservice {

namespace {

// The behaviours whose OnSerializeNetworkView carries the view's stream: the observed list, or
// when it is empty every NetworkBehaviour on the view's object, in component order.
std::vector<NetworkBehaviour*> StreamParts(NetworkView* v) {
    std::vector<NetworkBehaviour*> out;
    if (!v->observed.empty()) {
        for (auto& r : v->observed)
            if (auto* b = dynamic_cast<NetworkBehaviour*>(r.get())) out.push_back(b);
    } else {
        out = v->gameObject()->GetComponents<NetworkBehaviour>();
    }
    return out;
}

std::string Signature(const std::string& method, const ValueArray& args) {
    std::string s = method + "(";
    for (size_t i = 0; i < args.size(); ++i) s += std::string(i ? ", " : "") + ValueTypeName(args[i].Type());
    return s + ")";
}

}  // namespace

void Network::OnNetworkReceive() {
    if (!world) world = engine::World::Current();
    if (paused) return;
    session_.SetCallGrid(sendRate, callStep);
    session_.Service();
    for (auto& e : session_.TakeEvents()) held.push_back(std::move(e));
    // Events are handled in the order they came; a paused queue keeps them, in order, for later.
    size_t i = 0;
    for (; i < held.size() && isMessageQueueRunning; ++i) Dispatch(held[i]);
    held.erase(held.begin(), held.begin() + std::ptrdiff_t(i));
}

void Network::Dispatch(SessionEvent& e) {
    switch (e.type) {
    case SessionEventType::Connected: connectedEvent.Raise(); break;
    case SessionEventType::ConnectedToMaster: connectedToMaster.Raise(); break;
    case SessionEventType::Disconnected:
        DestroyNetworkObjects();
        disconnected.Raise(e.cause);
        break;
    case SessionEventType::JoinedLobby: joinedLobby.Raise(); break;
    case SessionEventType::LeftLobby: leftLobby.Raise(); break;
    case SessionEventType::RoomListUpdated: roomListUpdated.Raise(e.rooms); break;
    case SessionEventType::CreatedRoom: createdRoom.Raise(); break;
    case SessionEventType::JoinedRoom: joinedRoom.Raise(); break;
    case SessionEventType::CreateRoomFailed: createRoomFailed.Raise(e.code, e.message); break;
    case SessionEventType::JoinRoomFailed: joinRoomFailed.Raise(e.code, e.message); break;
    case SessionEventType::JoinRandomFailed: joinRandomFailed.Raise(e.code, e.message); break;
    case SessionEventType::OperationFailed:
        if (e.operation == MessageType::Instantiate) OnDestroyed(e.viewId);  // the server would not have it
        break;
    case SessionEventType::LeftRoom:
        lastLeaveReason_ = e.leaveReason;
        DestroyNetworkObjects();
        leftRoom.Raise();
        break;
    case SessionEventType::PlayerEntered: playerEntered.Raise(e.actor); break;
    case SessionEventType::PlayerLeft: playerLeft.Raise(e.actor); break;
    case SessionEventType::MasterClientSwitched: masterClientSwitched.Raise(e.actor); break;
    case SessionEventType::RoomPropertiesChanged: roomPropertiesChanged.Raise(e.properties, e.settings); break;
    case SessionEventType::NicknameChanged: nicknameChanged.Raise(e.actor); break;
    case SessionEventType::Instantiated: OnInstantiated(e); break;
    case SessionEventType::Destroyed: OnDestroyed(e.viewId); break;
    case SessionEventType::OwnershipRequested: OnOwnershipRequested(e.viewId, e.actor); break;
    case SessionEventType::OwnershipChanged:
        if (NetworkView* v = FindView(e.viewId)) ownershipTransferred.Raise(v, e.previousOwner);
        break;
    case SessionEventType::Rpc: OnRpc(e); break;
    case SessionEventType::Stream: OnStream(e.stream); break;
    }
}

void Network::OnInstantiated(SessionEvent& e) {
    const Instantiated& m = e.instantiated;
    if (FindView(m.viewIds.front())) return;  // already here
    if (std::string why = InstantiateRefusal(m.templateName, m.creator, m.roomObject); !why.empty()) {
        ++refusedInstantiates_;
        Log(engine::LogLevel::Warning, "instantiate of \"" + m.templateName + "\" from actor " +
                                           std::to_string(m.creator) + " refused: " + why);
        return;
    }
    Pending p;
    p.ids = m.viewIds;
    p.creator = m.roomObject ? 0 : m.creator;
    p.roomObject = m.roomObject;
    p.group = m.group;
    p.templateName = m.templateName;
    p.data = m.data;
    engine::GameObject* root = Build(std::move(p), FromWire(m.position), FromWire(m.rotation));
    if (!root) return;
    size_t count = root->GetComponentsInChildren<NetworkView>(true).size();
    if (count != m.viewIds.size())
        Log(engine::LogLevel::Error, "template " + m.templateName + " has " + std::to_string(count) +
                                         " views here but " + std::to_string(m.viewIds.size()) + " at its creator");
}

void Network::OnDestroyed(int32_t rootViewId) {
    auto it = objects.find(rootViewId);
    if (it == objects.end()) return;
    engine::GameObject* o = it->second.get();
    objects.erase(it);
    if (!o) return;
    for (NetworkView* v : o->GetComponentsInChildren<NetworkView>(true)) views.erase(v->viewID);
    engine::Destroy(o);
}

void Network::OnOwnershipRequested(int32_t viewId, int32_t requester) {
    NetworkView* v = FindView(viewId);
    if (!v || !v->isMine()) return;
    switch (v->ownershipTransfer) {
    case OwnershipOption::Fixed:
        Log(engine::LogLevel::Warning, "view " + std::to_string(viewId) + ": ownership is fixed; request of actor " +
                                        std::to_string(requester) + " refused");
        break;
    case OwnershipOption::Takeover: v->TransferOwnership(requester); break;
    case OwnershipOption::Request: ownershipRequested.Raise(v, requester); break;
    }
}

bool Network::SendRpc(NetworkView* view, const std::string& method, RpcTarget target, ValueArray args) {
    if (!inRoom()) {
        Log(engine::LogLevel::Error, "RPC " + method + " outside a room");
        return false;
    }
    const bool master = isMasterClient();
    const bool local = target == RpcTarget::All || target == RpcTarget::AllBuffered ||
                       (target == RpcTarget::MasterClient && master);
    if (!(target == RpcTarget::MasterClient && master) &&
        !session_.SendRpc(view->viewID, method, target, args))
        return false;
    if (local) DeliverCall(view, method, args, NetworkMessageInfo{localActor(), time(), view}, view->ownerActor(), masterClient());
    return true;
}

void Network::OnRpc(const SessionEvent& event) {
    const RpcEvent& e = event.rpc;
    NetworkView* v = FindView(e.viewId);
    if (!v) {
        ++refusedCalls_;
        Log(engine::LogLevel::Warning, "RPC " + e.method + " for unknown view " + std::to_string(e.viewId) + " dropped");
        return;
    }
    DeliverCall(v, e.method, e.args, NetworkMessageInfo{e.sender, double(e.serverTime) / 1e6, v}, event.owner, event.master);
}

// Every component of the view's object with a handler of that name and parameter list gets
// the call, if the sender is one its handler accepts.
void Network::DeliverCall(NetworkView* view, const std::string& method, const ValueArray& args,
                          const NetworkMessageInfo& info, int32_t owner, int32_t master) {
    engine::GameObject* o = view->gameObject();
    bool matched = false;
    for (size_t i = 0; i < o->components().size(); ++i) {
        engine::Component* c = o->components()[i].get();
        if (c->isDestroyed()) continue;
        for (const RpcHandler* h : RpcRegistry::Find(c->GetTypeInfo(), method)) {
            if (!RpcRegistry::Matches(*h, args)) continue;
            matched = true;
            bool allowed = h->caller == RpcCaller::Anyone ||
                           (h->caller == RpcCaller::Owner && info.sender == owner) ||
                           (h->caller == RpcCaller::MasterClient && info.sender == master);
            if (!allowed) {
                ++refusedCalls_;
                Log(engine::LogLevel::Warning, "RPC " + Signature(method, args) + " on view " +
                                                   std::to_string(view->viewID) + " from actor " +
                                                   std::to_string(info.sender) + " dropped: not allowed to call it");
                continue;
            }
            h->invoke(c, args, info);
            if (view->gameObject() != o) return;  // the handler took the object away
        }
    }
    if (!matched) {
        ++refusedCalls_;
        Log(engine::LogLevel::Warning, "RPC " + Signature(method, args) + " on view " + std::to_string(view->viewID) +
                                           " dropped: no handler takes these arguments");
    }
}

// A stream names how many values each observed part wrote; a copy whose parts are not the
// owner's would read one part's values as another's, so such a stream is dropped, once logged.
void Network::OnStream(const StreamEvent& e) {
    NetworkView* v = FindView(e.viewId);
    if (!v || v->isMine()) return;
    if (e.sender != v->ownerActor()) return;  // the server already drops these; belt and braces
    const std::vector<NetworkBehaviour*> parts = StreamParts(v);
    if (parts.size() != e.parts.size()) {
        ++refusedStreams_;
        if (v->streamMismatchLogged) return;
        v->streamMismatchLogged = true;
        Log(engine::LogLevel::Warning, "stream of view " + std::to_string(e.viewId) + " dropped: it has " +
                                           std::to_string(e.parts.size()) + " parts, the view here " +
                                           std::to_string(parts.size()));
        return;
    }
    size_t total = 0;
    for (uint16_t n : e.parts) total += n;
    if (total != e.values.size()) return;  // the decoder refuses these; never sliced past the end
    NetworkMessageInfo info{e.sender, StreamTime(e.serverTimeMs), v};
    size_t at = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const size_t n = e.parts[i];
        // A part its owner had switched off sent nothing, and one switched off here reads nothing.
        if (n > 0 && parts[i]->isActiveAndEnabled()) {
            Stream s(ValueArray(e.values.begin() + std::ptrdiff_t(at), e.values.begin() + std::ptrdiff_t(at + n)));
            parts[i]->OnSerializeNetworkView(s, info);
        }
        at += n;
    }
}

// The ms clock of a stream's relay, modulo 2^32, placed on this peer's network time.
double Network::StreamTime(uint32_t serverTimeMs) {
    const double now = time();
    const auto nowMs = uint32_t(uint64_t(now * 1000.0));
    const auto ago = int32_t(nowMs - serverTimeMs);
    return now - ago / 1000.0;
}

// Streams go out on one grid of 1/sendRate seconds of the network clock that the room shares,
// at the same phase for every member: the server then gets a room's states in one burst and
// relays them in one datagram per member instead of one per sender. The phase comes from the
// room's name, so the rooms of one worker do not all burst at once. A component that writes
// at most every 1/sendRate seconds gets every tick, whatever the frame times. Until the clock
// is known the world's clock stands in.
void Network::OnNetworkSend() {
    session_.SetCallGrid(sendRate, callStep);
    if (paused || !inRoom()) {
        if (!paused) session_.Flush();
        return;
    }
    const double networkNow = time();
    const double now = networkNow > 0 ? networkNow : Now();
    const auto tick = sendRate > 0 ? StreamSlot(now, sendRate, StreamPhase(room()->name)) : lastSendTick_;
    if (tick == lastSendTick_) {
        session_.Flush();
        return;
    }
    lastSendTick_ = tick;
    for (auto& [id, ref] : views) {
        NetworkView* v = ref.get();
        if (!v || !v->isMine() || !v->gameObject()->activeInHierarchy()) continue;
        NetworkMessageInfo info{localActor(), time(), v};
        std::vector<uint16_t> counts;
        ValueArray values;
        for (NetworkBehaviour* b : StreamParts(v)) {
            Stream s(true);
            if (b->isActiveAndEnabled()) b->OnSerializeNetworkView(s, info);
            counts.push_back(uint16_t(s.Count()));
            for (Value& x : s.Values()) values.push_back(std::move(x));
        }
        if (!values.empty()) session_.SendStream(id, std::move(counts), std::move(values));
    }
    session_.Flush();
}

}  // namespace netservice
