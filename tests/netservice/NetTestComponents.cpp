/*
 * Registers small networked components with the engine and gives their remote calls a wire name, a
 * handler and the kind of caller each accepts. The handlers append "Method:sender" to calls, so a
 * test can compare exactly what ran, in which order and from whom. The stream methods serve both
 * directions: a writing stream is given one value, a reading one fills received, and reads goes up
 * only when ReceiveNext succeeds.
 */
#include "NetTestComponents.h"

#include "engine/core/Transform.h"
#include "netservice/client/RpcRegistry.h"

namespace nettest {

using netservice::RpcCaller;

ENGINE_REGISTER(NetTestPlayer) {}
NETWORK_RPCS(NetTestPlayer) {
    t.Rpc("DamageRPC", &NetTestPlayer::DamageRPC, RpcCaller::Anyone);
    t.Rpc("UpdateHP", &NetTestPlayer::UpdateHP, RpcCaller::Owner);
    // Shares its wire name with NetTestInventory's handler, so only the parameter types can tell
    // the two apart.
    t.Rpc("UpdStateOnNew", &NetTestPlayer::UpdStateOnNew, RpcCaller::Owner);
    t.Rpc("KickPlayer", &NetTestPlayer::KickPlayer, RpcCaller::MasterClient);
    t.Rpc("Ping", &NetTestPlayer::Ping, RpcCaller::Anyone);
}

ENGINE_REGISTER(NetTestInventory) {}
NETWORK_RPCS(NetTestInventory) {
    t.Rpc("UpdStateOnNew", &NetTestInventory::UpdStateOnNew, RpcCaller::Owner);
}

void NetTestPlayer::Awake() {
    // Only this one carries the stream, not NetTestInventory beside it.
    if (auto* v = networkView()) v->Observe(this);
}

void NetTestPlayer::OnSerializeNetworkView(netservice::Stream& stream, const NetworkMessageInfo& info) {
    if (stream.isWriting()) {
        stream.SendNext(transform()->position());
        // Counted on the writing side only, so a copy that just reads keeps writes at 0.
        ++writes;
        writeTimes.push_back(info.timestamp);
    } else if (stream.ReceiveNext(received)) {
        ++reads;
    }
}

void NetTestPlayer::DamageRPC(uint8_t damage, int32_t, const NetworkMessageInfo& info) {
    // hp is an int, so the uint8_t damage does not wrap it: 70 less 10 gives 60, and larger hits
    // can take it below zero.
    hp -= damage;
    // The sender comes from info; the int32_t the caller passed is ignored.
    calls.push_back("DamageRPC:" + std::to_string(info.sender));
}
void NetTestPlayer::UpdateHP(uint8_t newHP, const NetworkMessageInfo& info) {
    hp = newHP;
    calls.push_back("UpdateHP:" + std::to_string(info.sender));
}
void NetTestPlayer::UpdStateOnNew(uint8_t, uint8_t, uint8_t, uint8_t, const NetworkMessageInfo& info) {
    calls.push_back("UpdStateOnNew:" + std::to_string(info.sender));
}
void NetTestPlayer::KickPlayer(int32_t, const NetworkMessageInfo& info) {
    calls.push_back("KickPlayer:" + std::to_string(info.sender));
}
void NetTestPlayer::Ping(const NetworkMessageInfo& info) { calls.push_back("Ping:" + std::to_string(info.sender)); }

ENGINE_REGISTER(NetTestMover) {}

void NetTestMover::OnSerializeNetworkView(netservice::Stream& stream, const NetworkMessageInfo&) {
    if (stream.isWriting()) stream.SendNext(transform()->position());
    else if (stream.ReceiveNext(received)) ++reads;
}

ENGINE_REGISTER(NetTestCounter) {}

void NetTestCounter::OnSerializeNetworkView(netservice::Stream& stream, const NetworkMessageInfo&) {
    if (stream.isWriting()) stream.SendNext(value);
    else if (stream.ReceiveNext(received)) ++reads;
}

void NetTestInventory::UpdStateOnNew(int32_t, engine::Vector3, const NetworkMessageInfo& info) {
    calls.push_back("UpdStateOnNew:" + std::to_string(info.sender));
}

}  // namespace nettest
