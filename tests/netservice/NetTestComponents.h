// Small networked components for the tests of Network, NetworkView, streams and calls.
#pragma once
#include <string>
#include <vector>

#include "netservice/client/NetworkBehaviour.h"

namespace nettest {

using netservice::NetworkMessageInfo;

class NetTestPlayer : public netservice::NetworkBehaviour {
    ENGINE_COMPONENT(NetTestPlayer, netservice::NetworkBehaviour)

    std::vector<std::string> calls;  // "Method:sender"
    int hp = 70;
    int writes = 0, reads = 0;
    std::vector<double> writeTimes;  // network time of each write
    engine::Vector3 received;

    void Awake() override;
    void OnSerializeNetworkView(netservice::Stream& stream, const NetworkMessageInfo& info) override;

    void DamageRPC(uint8_t damage, int32_t fromWhom, const NetworkMessageInfo& info);
    void UpdateHP(uint8_t newHP, const NetworkMessageInfo& info);
    void UpdStateOnNew(uint8_t hp, uint8_t frags, uint8_t score, uint8_t gun, const NetworkMessageInfo& info);
    void KickPlayer(int32_t viewId, const NetworkMessageInfo& info);
    void Ping(const NetworkMessageInfo& info);
};

// Has a call of the same wire name as NetTestPlayer's, with other parameters.
class NetTestInventory : public netservice::NetworkBehaviour {
    ENGINE_COMPONENT(NetTestInventory, netservice::NetworkBehaviour)

    std::vector<std::string> calls;
    void UpdStateOnNew(int32_t itemViewId, engine::Vector3 point, const NetworkMessageInfo& info);
};

// Streams its position without being listed as observed: the view takes every behaviour then.
class NetTestMover : public netservice::NetworkBehaviour {
    ENGINE_COMPONENT(NetTestMover, netservice::NetworkBehaviour)

    engine::Vector3 received;
    int reads = 0;
    void OnSerializeNetworkView(netservice::Stream& stream, const NetworkMessageInfo& info) override;
};

// Streams one number; two of them on one object tell whose value is whose.
class NetTestCounter : public netservice::NetworkBehaviour {
    ENGINE_COMPONENT(NetTestCounter, netservice::NetworkBehaviour)

    int32_t value = 0;
    int32_t received = -1;
    int reads = 0;
    void OnSerializeNetworkView(netservice::Stream& stream, const NetworkMessageInfo& info) override;
};

}  // namespace nettest
