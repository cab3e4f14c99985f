// A placed sandbox item that players pick up, carry, turn, throw and remove. A room object made
// by the master client; whoever holds it owns its view while carrying it (and after letting go,
// until the next player takes it). The owner hands it over only while nobody holds it, once.
#pragma once
#include "engine/core/Event.h"
#include "engine/core/Vector3.h"
#include "engine/core/WorldLocal.h"
#include "game/match/FloorTrigger.h"
#include "game/sandbox/InventoryItem.h"
#include "game/weapons/BaseGrenade.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine
namespace netservice {
class NetworkView;
}

namespace game {

class InventoryObject : public InventoryItem, public IBombSweepable, public IFallOut {
    ENGINE_COMPONENT(InventoryObject, InventoryItem)

    // Raised on every peer by every item when it is created.
    static inline engine::WorldLocal<engine::Event<InventoryObject*>> CreatedEvent;
    // The instantiate name of an item's template: its catalogue name in the items' folder.
    static std::string InstantiateName(const std::string& templateName) { return "Inventory/" + templateName; }

    bool shouldDeselectAfterCreation = false;
    bool isPhysicsObject = false;
    bool isSelectable = true;
    engine::Ref<engine::Transform> tempHitPoint;

    // A vehicle's item is also selected while a character sits in it.
    virtual bool isSelected() const { return _isSelected; }
    // The view id of the character holding it, 0 when nobody does.
    int selectedBy() const { return selectedBy_; }
    virtual void Select(int senderViewId);
    virtual void Deselect(int senderViewId);
    // The collider's box size, (1, 1, 1) without one.
    engine::Vector3 Size() const;
    virtual void Thow(engine::Vector3 vel);
    // A vehicle's item: never removed to make room for another item.
    virtual bool carriesVehicle() const { return false; }

    // Handed to a player who asked for it a moment ago and has not announced his selection yet.
    bool promised() const;
    bool CanBeSwept() const override { return !_isSelected; }
    // Fell through the map's floor: the owner destroys it over the network; a copy waits for that.
    void OnFellOut() override;

    // When created: the rigid body the kind asks for, kinematic on peers that do not own it.
    void Awake() override;
    // Before the first frame: the catalogue's numbers, the ownership rule, then CreatedEvent.
    void Start() override;
    // Each frame on a peer that does not own it: a copy follows its owner's stream.
    void Update() override;

protected:
    // Whether this kind keeps (or makes) its own rigid body and hands its view over itself; a
    // vehicle's item leaves both to its vehicle.
    virtual bool ownsBodyAndView() const { return true; }
    bool _isSelected = false;

private:
    void ApplyOwnership();
    void OnOwnershipRequested(netservice::NetworkView* view, int requester);
    int selectedBy_ = 0;
    bool wasMine_ = false;
    int promisedTo_ = 0;
    float promisedAt_ = 0;
};

}  // namespace game
