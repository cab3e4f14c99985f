// A sandbox item that is a vehicle (a car of the catalogue's Vehicles): placed, picked up and
// carried like any item, boarded and driven like any vehicle. Its vehicle keeps its own body,
// stream and hand-over rules; while a character sits in it, it counts as selected (nobody picks
// up a driven car), and while it hangs on a beam its simulation is off and nobody may board it.
#pragma once
#include "game/sandbox/InventoryObject.h"

namespace game {

class Vehicle;

class InventoryCarObject : public InventoryObject {
    ENGINE_COMPONENT(InventoryCarObject, InventoryObject)

    Vehicle* vehicle() const;
    // Held on a beam, or a character sits in it.
    bool isSelected() const override;
    // If selectable: selected; where the holder's view is known, the vehicle's simulation off and
    // its body kinematic without gravity.
    void Select(int senderViewId) override;
    // Not selected; where the holder's view is ours, the simulation on again with a dynamic body.
    void Deselect(int senderViewId) override;
    // Free for sitting: alive, nobody in it, not on a beam.
    bool FreeForSitting() const;
    bool carriesVehicle() const override { return true; }
    // A vehicle that walks on a character controller (the horse) has no body to throw: let go.
    void Thow(engine::Vector3 vel) override;

protected:
    bool ownsBodyAndView() const override { return false; }
};

}  // namespace game
