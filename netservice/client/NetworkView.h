// A networked object's identity: its view id, owner and creator, the data it was
// instantiated with, the components whose state its stream carries, and the remote calls
// and ownership requests made through it.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "netservice/client/WireTypes.h"
#include "netservice/protocol/Enums.h"

namespace netservice {

class Network;
class NetworkBehaviour;

// What the owner does when another peer asks for this view.
enum class OwnershipOption : uint8_t {
    Fixed,     // never given away on request
    Takeover,  // handed over at once
    Request,   // the game decides (Network::ownershipRequested), then calls TransferOwnership
};

class NetworkView final : public engine::Component {
    ENGINE_COMPONENT(NetworkView, engine::Component)

    // Scene views carry a fixed id 1..499 in the scene data; views made by a networked
    // instantiate get theirs from the creator's range.
    int viewID = 0;
    // The behaviours whose OnSerializeNetworkView writes (on the owner) and reads (on copies) the
    // stream; when empty, every NetworkBehaviour on this object, in component order.
    std::vector<engine::Ref<engine::Component>> observed;
    OwnershipOption ownershipTransfer = OwnershipOption::Fixed;

    int32_t ViewId() const { return viewID; }
    // Actor numbers: the owner now (the master client for the room's views) and the creator (0 for room and scene views).
    int32_t ownerActor() const;
    int32_t creatorActor() const { return creator; }
    // Outside a room nobody else can own anything, so every view is ours.
    bool isMine() const;
    bool isSceneView() const { return sceneView; }
    bool isRoomObject() const { return roomObject; }
    const ValueArray& instantiationData() const { return data; }
    uint8_t group() const { return group_; }
    const std::string& templateName() const { return template_; }

    // Calls `method` on the components of this object on the peers `target` names.
    template <class... A> bool RPC(const std::string& method, RpcTarget target, const A&... args) {
        return SendRpc(method, target, ValueArray{ToValue(args)...});
    }
    bool SendRpc(const std::string& method, RpcTarget target, ValueArray args);
    // Asks the owner for this view; the answer arrives as an ownership change (or not at all).
    bool RequestOwnership();
    // Gives the view away; only the owner can.
    bool TransferOwnership(int32_t actor);
    void Observe(engine::Component* component);

    // On creation: a scene view registers its id; an instantiated one takes its id from the network.
    void Awake() override;
    // When destroyed: the id is forgotten here (the network destroy goes through Network::Destroy).
    void OnDestroy() override;

private:
    friend class Network;
    bool setUp = false;
    bool sceneView = false;
    bool roomObject = false;
    int32_t creator = 0;
    uint8_t group_ = 0;
    std::string template_;
    ValueArray data;
    bool streamMismatchLogged = false;
};

}  // namespace netservice
