/*
 * Keeps an item's state on each peer in line with who owns its view and who holds it. Start loads
 * the catalogue data and sets up the body for the current owner, and Update does the latter again
 * when ownership changes sides. Select freezes the body while the item is carried, and Deselect
 * hands it back to the ownership rule. The owner answers requests with a short-lived promise,
 * which Select clears.
 */
#include "game/sandbox/InventoryObject.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/InventoryEntry.h"
#include "game/modes/BotController.h"
#include "game/sandbox/SandboxCatalogue.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"

namespace game {

ENGINE_REGISTER(InventoryObject) {
    t.Field("shouldDeselectAfterCreation", &InventoryObject::shouldDeselectAfterCreation);
    t.Field("isPhysicsObject", &InventoryObject::isPhysicsObject);
    t.Field("isSelectable", &InventoryObject::isSelectable);
}

void InventoryObject::Awake() {
    // Returning here also skips the subscription below, so such kinds do not answer ownership
    // requests through this class.
    if (!ownsBodyAndView()) return;
    auto* rb = GetComponent<engine::Rigidbody>();
    // A kind marked non-physics never keeps a body.
    if (!isPhysicsObject && rb) engine::DestroyImmediate(rb);
    else if (isPhysicsObject && !rb) gameObject()->AddComponent<engine::Rigidbody>();
    if (netservice::Network* net = netservice::Network::Current())
        net->ownershipRequested.Subscribe(this, [this](netservice::NetworkView* v, int32_t who) { OnOwnershipRequested(v, who); });
}

void InventoryObject::Start() {
    // The catalogue's numbers travel with the name, never with the wire.
    std::string name = gameObject()->name;
    if (const auto* view = GetComponent<netservice::NetworkView>()) {
        const std::string& made = view->templateName();
        // The prefix has 10 characters, so "Inventory/Crate" is looked up as "Crate". Other names
        // leave the object's own name in use.
        if (made.rfind("Inventory/", 0) == 0) name = made.substr(10);
    }
    // An unknown name leaves the fields at their defaults; the item still starts and raises its
    // event.
    if (const InventoryEntry* entry = SandboxCatalogue::Entry(name)) {
        id = entry->id;
        categoryId = entry->categoryId;
        category = entry->category;
        _templateName = entry->templateName();
    }
    // Done before the event so that listeners find the body already set up.
    ApplyOwnership();
    CreatedEvent->Raise(this);
}

void InventoryObject::ApplyOwnership() {
    if (!ownsBodyAndView()) return;
    auto* view = GetComponent<netservice::NetworkView>();
    const bool mine = !view || view->isMine();
    // Remembered so that Update reacts once to each change of ownership.
    wasMine_ = mine;
    // The body is dynamic only when the item is ours and not held; a carried one stays kinematic
    // even for its owner, who moves it by its transform.
    if (auto* rb = GetComponent<engine::Rigidbody>()) {
        // The owner simulates; a copy follows the stream.
        rb->isKinematic = !mine || _isSelected;
        rb->useGravity = mine && !_isSelected;
    }
}

void InventoryObject::Update() {
    auto* view = GetComponent<netservice::NetworkView>();
    if (view && view->isMine() != wasMine_) ApplyOwnership();
}

void InventoryObject::OnOwnershipRequested(netservice::NetworkView* view, int requester) {
    // The subscription is to the network, not to this view, so requests for other objects can
    // arrive here too.
    if (!view || view->gameObject() != gameObject() || !view->isMine()) return;
    // Nobody takes an item someone holds; of two asking at once, the first gets it.
    const bool grant = !_isSelected && !promised();
    engine::Log::Info("sandbox: ownership of ", gameObject()->name, " asked by player ", requester,
                      grant ? ", granted" : ", refused");
    if (!grant) return;
    // Recorded before the transfer, so a second request is refused even if this peer still counts
    // as the owner.
    promisedTo_ = requester;
    promisedAt_ = engine::Time::time();
    view->TransferOwnership(requester);
}

// 0 means no promise. One made at time 10 ends at 12, so an asker who never announces a selection
// does not block the item for good.
bool InventoryObject::promised() const { return promisedTo_ != 0 && engine::Time::time() - promisedAt_ < 2.0f; }

void InventoryObject::Select(int senderViewId) {
    _isSelected = true;
    selectedBy_ = senderViewId;
    promisedTo_ = 0;
    if (auto* rb = GetComponent<engine::Rigidbody>()) {
        rb->isKinematic = true;
        rb->useGravity = false;
    }
    // A zombie on the beam neither chases nor bites: the beam carries it.
    if (auto* bot = GetComponent<BotController>()) bot->SetEnabled(false);
}

void InventoryObject::Deselect(int) {
    // Cleared before ApplyOwnership, which reads it to decide whether the body may move again.
    _isSelected = false;
    selectedBy_ = 0;
    tempHitPoint = {};
    if (auto* bot = GetComponent<BotController>()) bot->SetEnabled(true);
    ApplyOwnership();
}

void InventoryObject::OnFellOut() {
    auto* view = GetComponent<netservice::NetworkView>();
    netservice::Network* net = netservice::Network::Current();
    if (!view || !view->isMine() || !net || isDestroyed() || gameObject()->isDestroyed()) return;
    engine::Log::Info("sandbox: ", gameObject()->name, " fell off the map");
    net->Destroy(gameObject());
}

engine::Vector3 InventoryObject::Size() const {
    if (const auto* box = GetComponent<engine::BoxCollider>()) {
        // A mirrored object has a negative scale, but a size must not be negative.
        const engine::Vector3 s = transform()->lossyScale();
        return {box->size.x * std::fabs(s.x), box->size.y * std::fabs(s.y), box->size.z * std::fabs(s.z)};
    }
    return {1, 1, 1};
}

void InventoryObject::Thow(engine::Vector3 vel) {
    auto* rb = GetComponent<engine::Rigidbody>();
    if (!rb) rb = gameObject()->AddComponent<engine::Rigidbody>();
    // A kinematic body does not respond to a velocity, so it is made dynamic first.
    rb->isKinematic = false;
    rb->useGravity = true;
    rb->SetVelocity(vel);
}

}  // namespace game
