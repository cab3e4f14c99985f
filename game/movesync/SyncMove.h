// A self-contained replicator for simple networked objects (pets, bodyguards, sandbox
// vehicles): the owner writes the position and the chosen Euler angles at most every
// syncPeriod seconds; copies ease towards the last state and stop once the owner went quiet.
#pragma once
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "netservice/client/NetworkBehaviour.h"

namespace game {

class SyncMove : public netservice::NetworkBehaviour {
    ENGINE_COMPONENT(SyncMove, netservice::NetworkBehaviour)

    static constexpr float SilenceLimit = 1.3f;  // seconds without a state after which a copy freezes

    float SmoothingDelay = 5;
    float syncPeriod = 0.15f;
    // Which Euler angles travel; template data, the same on every peer.
    bool syncRotX = true, syncRotY = true, syncRotZ = true;
    engine::Vector3 correctPlayerPos;
    engine::Quaternion correctPlayerRot;
    engine::Vector3 correctPlayerRotE;
    float lastActTime = 0;
    float lastSendTime = 0;

    // When created: off without a network view; otherwise the view's only stream part, aimed at where it stands.
    void Awake() override;
    // Each frame on copies that heard from their owner within 1.3 s: a step towards the last state.
    void Update() override;
    void OnSerializeNetworkView(netservice::Stream& stream, const netservice::NetworkMessageInfo& info) override;

private:
    bool badStreamLogged_ = false;
};

}  // namespace game
