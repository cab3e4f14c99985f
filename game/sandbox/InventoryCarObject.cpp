/*
 * Layers vehicle handling over the generic item: selecting and letting go both run the base step,
 * then switch the Vehicle component found on the same object. Without that component only the base
 * behaviour remains.
 */
#include "game/sandbox/InventoryCarObject.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/Vehicle.h"
#include "netservice/client/NetworkView.h"

namespace game {

ENGINE_REGISTER(InventoryCarObject) {}

namespace {
netservice::NetworkView* ViewOnThisPeer(int viewId) {
    netservice::NetworkView* v = FindViewById(viewId);
    // A view that is found but already destroyed counts as none.
    return v && !v->isDestroyed() ? v : nullptr;
}
}  // namespace

Vehicle* InventoryCarObject::vehicle() const { return GetComponent<Vehicle>(); }

bool InventoryCarObject::isSelected() const {
    const Vehicle* v = vehicle();
    return _isSelected || (v && (v->isBusyByPlayer || v->driverObject()));
}

bool InventoryCarObject::FreeForSitting() const {
    Vehicle* v = vehicle();
    // Tests _isSelected instead of isSelected(), which also covers occupancy; who is sitting
    // inside is left to the vehicle.
    return v && !_isSelected && v->AreFreeForSitting();
}

void InventoryCarObject::Select(int senderViewId) {
    if (!isSelectable) return;
    InventoryObject::Select(senderViewId);
    Vehicle* v = vehicle();
    if (!v) return;
    v->heldOnBeam = true;
    if (!ViewOnThisPeer(senderViewId)) return;
    v->EnablePhysics(false);
    v->CancelSleepTimer();
    if (auto* rb = GetComponent<engine::Rigidbody>()) {
        rb->isKinematic = true;
        rb->useGravity = false;
    }
}

void InventoryCarObject::Deselect(int senderViewId) {
    _isSelected = false;
    tempHitPoint = {};
    InventoryObject::Deselect(senderViewId);
    Vehicle* v = vehicle();
    if (!v) return;
    v->heldOnBeam = false;
    netservice::NetworkView* sender = ViewOnThisPeer(senderViewId);
    // The holder's peer owns the car: it simulates it again (and lets it fall asleep later).
    if (sender && sender->isMine()) v->EnablePhysics(true);
}

void InventoryCarObject::Thow(engine::Vector3 vel) {
    // The base class would add a missing Rigidbody before throwing, so a vehicle without one must
    // not reach it.
    if (GetComponent<engine::Rigidbody>()) InventoryObject::Thow(vel);
}

}  // namespace game
