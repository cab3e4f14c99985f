/*
 * Lets a character create, take, carry, throw and remove sandbox items, keeping the peers in step
 * through calls on the character's view. Creation is requested from the master client, which makes
 * its own checks before instantiating. Taking an item needs its ownership: SelectItem announces
 * the hold at once if the item is already ours, otherwise it asks the owner and OnOwnershipChanged
 * announces it later. On each peer ApplySelection opens a hold and ReleaseHeld closes it. In
 * between, the local player's Update moves a grab point that the item follows, while LateUpdate
 * draws the beam.
 */
#include "game/sandbox/PlayerInventaryManager.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/character/CharacterEvents.h"
#include "game/character/CharacterReads.h"
#include "game/match/ArenaScript.h"
#include "game/data/InventoryEntry.h"
#include "game/localization/LocalizatioManager.h"
#include "game/match/GameController.h"
#include "game/net/MultiplayerController.h"
#include "game/sandbox/GameSavingManager.h"
#include "game/sandbox/InventoryConnectionLine.h"
#include "game/sandbox/InventoryInputController.h"
#include "game/sandbox/InventoryObject.h"
#include "game/sandbox/SandboxCatalogue.h"
#include "game/weapons/BaseWeaponScript.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"
#include "netservice/client/RpcRegistry.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;
using netservice::Network;
using netservice::NetworkView;
using netservice::RpcCaller;
using netservice::RpcTarget;

ENGINE_REGISTER(PlayerInventaryManager) {
    t.Field("itemPivotContainer", &PlayerInventaryManager::itemPivotContainer);
    t.Field("connectionLine", &PlayerInventaryManager::connectionLine);
}

// Every call travels on the character's view and only its owner may send it; the handlers
// check the rest (which view, which item, who holds it).
NETWORK_RPCS(PlayerInventaryManager) {
    t.Rpc("CreateSceneObj", &PlayerInventaryManager::CreateSceneObj, RpcCaller::Owner);
    t.Rpc("RemoveObject", &PlayerInventaryManager::RemoveObject, RpcCaller::Owner);
    t.Rpc("ItemSelectedRPC", &PlayerInventaryManager::ItemSelectedRPC, RpcCaller::Owner);
    t.Rpc("DecelectItemRPC", &PlayerInventaryManager::DecelectItemRPC, RpcCaller::Owner);
    t.Rpc("UpdStateOnNew", &PlayerInventaryManager::UpdStateOnNew, RpcCaller::Owner);
}

namespace {

InventoryObject* ItemOfView(int viewId) {
    NetworkView* v = FindViewById(viewId);
    // Destroyed views and objects count as missing, so callers need only a null test.
    if (!v || v->isDestroyed() || v->gameObject()->isDestroyed()) return nullptr;
    return v->GetComponent<InventoryObject>();
}

bool InRoom() {
    Network* net = Network::Current();
    return net && net->inRoom();
}

}  // namespace

PlayerInventaryManager* PlayerInventaryManager::Local() {
    // Scans the managers on every call and gives null while the local character has none.
    for (PlayerInventaryManager* m : engine::FindObjectsOfType<PlayerInventaryManager>())
        if (m->IsLocal()) return m;
    return nullptr;
}

CharacterMotor* PlayerInventaryManager::motor() const { return character::OnObject(gameObject()); }

bool PlayerInventaryManager::IsLocal() const {
    return character::IsLocalPlayer(motor());
}

int PlayerInventaryManager::ViewId() const {
    const auto* v = GetComponent<NetworkView>();
    // 0 stands for no view; the same value in selectedBy() means that nobody holds the item.
    return v ? v->ViewId() : 0;
}

engine::Transform* PlayerInventaryManager::BulletPivot() const {
    PlayerWeaponManager* w = character::WeaponsOf(motor());
    BaseWeaponScript* gun = w ? w->currentWeapon() : nullptr;
    if (gun && !gun->bulletPivots.empty() && gun->bulletPivots.front()) return gun->bulletPivots.front().get();
    if (gun) return gun->transform();
    // A character with no gun in hand still carries: from its chest.
    return itemPivotContainer ? itemPivotContainer->parent() : transform();
}

void PlayerInventaryManager::Awake() {
    // Built only when no pivot was assigned: 1.2 above the character's origin and 2.5 in front of
    // it. PlacementPoint starts its downward ray there.
    if (!itemPivotContainer) {
        engine::GameObject* pivot = engine::GameObject::Create("ItemPivot", transform());
        pivot->transform()->SetLocalPosition({0, 1.2f, 2.5f});
        itemPivotContainer = pivot->transform();
    }
    if (!connectionLine) connectionLine = engine::GameObject::Create("ConnectionLine", transform())->AddComponent<InventoryConnectionLine>();
    // The answer to RequestOwnership arrives as this event, not as a return value.
    if (Network* net = Network::Current())
        net->ownershipTransferred.Subscribe(this, [this](NetworkView* v, int32_t prev) { OnOwnershipChanged(v, prev); });
}

void PlayerInventaryManager::Start() {
    // A newcomer learns who holds what from the holders themselves.
    GameController::NewPlayerJoined->Subscribe(this, [this](CharacterMotor*) {
        // Only the peer that owns this character's view reports the hold, so the copies on other
        // peers do not repeat it.
        if (!currentItemObject || !GetComponent<NetworkView>() || !GetComponent<NetworkView>()->isMine() || !InRoom()) return;
        GetComponent<NetworkView>()->RPC("UpdStateOnNew", RpcTarget::Others, currentItemObject->GetComponent<NetworkView>()->ViewId(),
                                         currentItemObject->transform()->position());
    });
    CharacterEvents::PlayerCrashed->Subscribe(this, [this](CharacterMotor* c) {
        // The event may concern another character; only our own crash makes us let go.
        if (c == motor() && IsLocal()) DeselectCurrentItem();
    });
    if (IsLocal() && !GameController::gameConfigData->savedGame.empty()) StartRoutine(RestoreSavedGame());
    // Our player's panel on the match screen (its keys too) works for us from now on.
    if (IsLocal())
        if (InventoryInputController* panel = InventoryInputController::instance) {
            // The panel searches for a manager only while its reference is empty, so a new
            // character of ours has to take over here.
            panel->inventoryManager = this;
            panel->OnItemSelected(false);
        }
}

engine::Routine PlayerInventaryManager::RestoreSavedGame() {
    // The room's maker is its master; the saved items are his to put back, once the map is up.
    co_await engine::Until([] {
        Network* net = Network::Current();
        return net && net->inRoom() && ArenaScript::instance;
    });
    // A peer that is not the master of a sandbox room discards its saved game instead, so Start
    // does not begin this routine again for a later character.
    if (Network::Current()->isMasterClient() && GameController::gameType() == GameMode::Sandbox) GameSavingManager::RestoreItems();
    else GameController::gameConfigData->savedGame.clear();
}

// ---- creating ----

Vector3 PlayerInventaryManager::PlacementPoint(const InventoryEntry& entry) const {
    const engine::Transform* pivot = itemPivotContainer.get();
    Vector3 point = pivot->position();
    engine::RaycastHit hit;
    // If nothing lies within 250 below the pivot, the pivot's own position is kept.
    if (engine::Physics::Raycast(pivot->position(), Vector3::down(), hit, 250)) point = hit.point;
    // Half the size forward keeps a large item from reaching back towards the character: a
    // linearSize of 4 moves the point 2 ahead, while 2.8 or less leaves it in place.
    if (entry.linearSize > 2.8f) point = point + pivot->forward() * (entry.linearSize / 2);
    // On a roof the ground under the pivot is the roof, never the street below it.
    point.y = std::max(point.y, transform()->position().y);
    // Added after the height clamp, so the lift is kept in full: ground and character both at
    // height 0 give 0.85.
    if (SandboxCatalogue::IsVehicleCategory(entry.category)) point.y += 0.85f;
    return point;
}

void PlayerInventaryManager::CreateItem(const std::string& templateName) {
    // A new item is not placed while another is still held.
    if (currentItemObject && currentItemObject->isSelected()) return;
    const InventoryEntry* entry = SandboxCatalogue::Entry(templateName);
    if (!entry) {
        engine::Log::Warning("sandbox: no catalogue item \"", templateName, "\"");
        return;
    }
    // This check and the vehicle check below give the player an immediate notice; MasterCreate
    // applies the limits again and has the last word.
    if (entry->isZombie && SandboxCatalogue::ZombieCount() >= SandboxCatalogue::MaxZombies) {
        NoticeRaised->Raise("too many zombies");
        return;
    }
    // At the vehicle limit with every vehicle taken (driven or held) nothing can make room: say so.
    if (SandboxCatalogue::IsVehicleCategory(entry->category)) {
        const ArenaScript* arena = ArenaScript::instance;
        // Without an arena the limit is 10, the same fallback the master uses.
        const int maxVehicles = arena ? arena->maxVehiclesCount : 10;
        int vehicles = 0;
        bool anyFree = false;
        for (InventoryObject* o : SandboxCatalogue::Items())
            if (SandboxCatalogue::IsVehicleCategory(o->category)) {
                ++vehicles;
                anyFree = anyFree || !o->isSelected();
            }
        // At the limit with at least one free vehicle the request still goes out, because the
        // master then removes a free one to make room. With 10 of 10 present and one unoccupied,
        // creation can go ahead.
        if (vehicles >= maxVehicles && !anyFree) {
            NoticeRaised->Raise(LocalizatioManager::GetStringByKey("too_many_vehicles"));
            return;
        }
    }
    distanceToSelectedItem = 3;
    const Vector3 at = PlacementPoint(*entry);
    const Quaternion rot = itemPivotContainer->rotation();
    auto* view = GetComponent<NetworkView>();
    // This is only a request. The master validates it and logs a refusal on its side; the asker
    // gets no reply.
    if (view && InRoom()) view->RPC("CreateSceneObj", RpcTarget::MasterClient, templateName, at, rot);
}

// Returns an empty string on success and the reason for the refusal otherwise. With budgeted false
// the rate limit is skipped and askingActor is not used.
std::string PlayerInventaryManager::MasterCreate(const std::string& templateName, Vector3 position, Quaternion rotation,
                                                 int askingActor, bool budgeted) {
    Network* net = Network::Current();
    if (!net || !net->inRoom() || !net->isMasterClient()) return "not the master client";
    if (GameController::gameType() != GameMode::Sandbox) return "not a sandbox room";
    std::string why;
    // Has to pass before the entry is fetched, since the entry is used below without a null test.
    if (!SandboxCatalogue::Allowed(templateName, &why)) return why;
    if (!SandboxCatalogue::FinitePosition(position)) return "no position";
    // A NaN or infinite component would otherwise be passed on to the new object.
    for (float c : {rotation.x, rotation.y, rotation.z, rotation.w})
        if (!std::isfinite(c)) return "no rotation";
    const InventoryEntry* entry = SandboxCatalogue::Entry(templateName);
    const ArenaScript* arena = ArenaScript::instance;
    const int maxItems = arena ? arena->maxInvObjectsCount : 100;
    const int maxVehicles = arena ? arena->maxVehiclesCount : 10;
    const bool vehicle = SandboxCatalogue::IsVehicleCategory(entry->category);
    if (entry->isZombie && SandboxCatalogue::ZombieCount() >= SandboxCatalogue::MaxZombies) return "too many zombies";
    // Everything is checked before anything changes: the budget goes last.
    std::vector<InventoryObject*> items = SandboxCatalogue::Items();
    std::vector<InventoryObject*> same, removable;
    for (InventoryObject* o : items)
        if (SandboxCatalogue::IsVehicleCategory(o->category) == vehicle) same.push_back(o);
    // Vehicles count against their own limit, other items against the total including vehicles.
    // With limits of 10 and 100, 95 props and 5 vehicles are full for another prop, yet a sixth
    // vehicle still fits.
    const bool full = static_cast<int>(vehicle ? same.size() : items.size()) >= (vehicle ? maxVehicles : maxItems);
    if (full) {
        // A new vehicle can replace only a vehicle, and another item never replaces one. Whatever
        // is held or occupied stays.
        for (InventoryObject* o : vehicle ? same : items)
            if (!o->isSelected() && (vehicle || !o->carriesVehicle())) removable.push_back(o);
        if (removable.empty()) return vehicle ? "too_many_vehicles" : "the map is full";
    }
    if (budgeted && !SandboxCatalogue::TakeBudget(askingActor, engine::Time::time())) return "too fast";
    if (full) {
        // Kept between calls: a generator seeded afresh with the same value would start with the
        // same number each time.
        static thread_local std::mt19937 random{0x5a17};
        // The upper bound is inclusive, hence the - 1; it cannot wrap around because an empty list
        // was refused above.
        InventoryObject* old = removable[std::uniform_int_distribution<std::size_t>(0, removable.size() - 1)(random)];
        NetworkView* v = old->GetComponent<NetworkView>();
        // An old item owned by another peer is removed by asking everyone, and its owner acts on
        // that in RemoveObject. The creation below does not wait for it.
        if (v->isMine()) net->Destroy(old->gameObject());
        else if (PlayerInventaryManager* own = Local(); own && own->GetComponent<NetworkView>())
            own->GetComponent<NetworkView>()->RPC("RemoveObject", RpcTarget::All, v->ViewId());
    }
    if (!net->InstantiateRoomObject(InventoryObject::InstantiateName(templateName), position, rotation))
        return "the network refused the template";
    return {};
}

void PlayerInventaryManager::CreateSceneObj(std::string templateName, Vector3 position, Quaternion rotation,
                                            const netservice::NetworkMessageInfo& info) {
    Network* net = Network::Current();
    // MasterCreate tests this too; returning here keeps a call that reaches another peer out of
    // the refusal count and the log.
    if (!net || !net->isMasterClient()) return;
    // The budget is charged to the sender recorded with the message, not to an id the caller could
    // fill in.
    const std::string why = MasterCreate(templateName, position, rotation, info.sender, true);
    if (why.empty()) return;
    ++*refusedCreations;
    *lastRefusal = why;
    engine::Log::Info("sandbox: creation asked by player ", info.sender, " refused: ", why);
}

void PlayerInventaryManager::RemoveObject(int viewId) {
    InventoryObject* item = ItemOfView(viewId);
    // Only placed items, and never one that another player holds.
    if (!item) return;
    // The holder may remove what he holds. A car that is only occupied has selectedBy() 0, which
    // differs from the character's view id, so it is refused as well.
    if (item->isSelected() && item->selectedBy() != ViewId()) return;
    NetworkView* v = item->GetComponent<NetworkView>();
    // Each peer that receives the call gets this far, but only the item's owner destroys it.
    if (v && v->isMine()) Network::Current()->Destroy(item->gameObject());
}

// ---- selecting ----

void PlayerInventaryManager::SelectItemInFront() {
    // Used when no main camera is active: straight ahead from 1.5 above the character's origin.
    engine::Ray ray{transform()->position() + Vector3{0, 1.5f, 0}, transform()->forward()};
    if (engine::Camera* cam = engine::Camera::main(); cam && cam->isActiveAndEnabled())
        ray = cam->ViewportPointToRay({0.5f, 0.5f, 0});
    auto hits = engine::Physics::RaycastAll(ray, SelectRange);
    // The loop needs nearest-first order, because the first hit outside our own character decides
    // the outcome.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    for (const engine::RaycastHit& h : hits) {
        engine::GameObject* o = h.gameObject();
        // Hits on our own character and on whatever is parented to it are passed over.
        if (!o || o->transform()->IsChildOf(transform())) continue;
        if (auto* item = o->GetComponentInParent<InventoryObject>()) return SelectItem(item, h.point);
        // Something that is not an item blocks the view, so nothing behind it is taken and the
        // search goes on below the pivot.
        break;
    }
    // Nothing under the crosshair: the item standing where new ones appear, low as it may be, so
    // a crate just placed is taken without looking down at it.
    engine::RaycastHit low;
    const engine::Transform* pivot = itemPivotContainer.get();
    if (engine::Physics::Raycast(pivot->position(), Vector3::down(), low, 3.0f))
        if (auto* item = low.gameObject() ? low.gameObject()->GetComponentInParent<InventoryObject>() : nullptr)
            SelectItem(item, low.point);
}

void PlayerInventaryManager::SelectItem(InventoryObject* item, Vector3 grabPoint) {
    // A character that already holds something has to let go before it can take another item.
    if (!item || item->isSelected() || !item->isSelectable || currentItemObject) return;
    auto* own = GetComponent<NetworkView>();
    auto* view = item->GetComponent<NetworkView>();
    if (!own || !view || !InRoom()) return;
    // Owning the item is not enough: one just promised to another player must not be taken back
    // before he announces his selection.
    if (view->isMine() && !item->promised()) {
        own->RPC("ItemSelectedRPC", RpcTarget::All, view->ViewId(), own->ViewId(), grabPoint);
        return;
    }
    // The owner decides: the selection is announced once the item is ours.
    pendingItemView_ = view->ViewId();
    // Only one request is remembered. Asking for another item replaces it, and a grant for the
    // earlier one is then ignored in OnOwnershipChanged.
    pendingGrab_ = grabPoint;
    pendingSince_ = engine::Time::time();
    view->RequestOwnership();
}

void PlayerInventaryManager::OnOwnershipChanged(NetworkView* view, int) {
    // Transfers of other views can arrive here too. After the wait has timed out the pending id is
    // 0, so a late grant selects nothing.
    if (!view || view->ViewId() != pendingItemView_ || !view->isMine()) return;
    pendingItemView_ = 0;
    InventoryObject* item = view->GetComponent<InventoryObject>();
    auto* own = GetComponent<NetworkView>();
    // Tested again, because the item or our hands may have changed while the request was under
    // way.
    if (!item || item->isSelected() || !own || currentItemObject) return;
    own->RPC("ItemSelectedRPC", RpcTarget::All, view->ViewId(), own->ViewId(), pendingGrab_);
}

void PlayerInventaryManager::ItemSelectedRPC(int itemViewId, int selectorViewId, Vector3 grabPoint,
                                             const netservice::NetworkMessageInfo& info) {
    // The selector id must match the view the call arrived on, so one character cannot announce a
    // hold for another.
    if (selectorViewId != ViewId() || !SandboxCatalogue::FinitePosition(grabPoint)) return;
    InventoryObject* item = ItemOfView(itemViewId);
    if (!item) return;
    // Only the item's owner may take it: the one it was handed to, or the master's own.
    if (InRoom() && item->GetComponent<NetworkView>()->ownerActor() != info.sender) return;
    ApplySelection(item, selectorViewId, grabPoint);
}

void PlayerInventaryManager::UpdStateOnNew(int itemViewId, Vector3 itemPosition, const netservice::NetworkMessageInfo& info) {
    if (!SandboxCatalogue::FinitePosition(itemPosition)) return;
    InventoryObject* item = ItemOfView(itemViewId);
    if (!item || (InRoom() && item->GetComponent<NetworkView>()->ownerActor() != info.sender)) return;
    // The grab point is not part of this message, so the item's position takes its place. Peers
    // that already know of the hold drop out in ApplySelection, since the item is selected there.
    ApplySelection(item, ViewId(), itemPosition);
}

void PlayerInventaryManager::ApplySelection(InventoryObject* item, int selectorViewId, Vector3 grabPoint) {
    // The first selection wins; another's is refused, our own repeated changes nothing.
    if (item->isSelected()) return;
    // A character holds one item at a time, so a different one is let go first.
    if (currentItemObject && currentItemObject.get() != item) ReleaseHeld();
    // Created without a parent on the first hold and kept for later ones; OnDestroy removes it.
    if (!selectionPoint_) selectionPoint_ = engine::GameObject::Create("SelectionPoint")->transform();
    selectionPoint_->SetPosition(grabPoint);
    selectionPoint_->SetRotation(itemPivotContainer->rotation());
    if (engine::Transform* pivot = BulletPivot()) {
        // Stores the grab point as a distance and a direction in the pivot's frame, so Update can
        // find it again after the gun has moved or turned. A point 5 units straight ahead gives
        // distance 5 and the local forward direction.
        const Vector3 d = grabPoint - pivot->position();
        distanceToSelectedItem = d.magnitude();
        // Too short a vector cannot be normalised, so the pivot's forward direction is used
        // instead.
        dirToItem = pivot->InverseTransformDirection(distanceToSelectedItem > 1e-4f ? d / distanceToSelectedItem : pivot->forward());
    }
    currentItemObject = item;
    item->Select(selectorViewId);
    item->tempHitPoint = selectionPoint_;
    // Taken once the selection point has its final pose. FollowGrabPoint applies the same offsets
    // in reverse, so the item stays where it was grabbed instead of jumping with its origin to the
    // grab point.
    heldLocalPos_ = selectionPoint_->InverseTransformPoint(item->transform()->position());
    heldLocalRot_ = Quaternion::Inverse(selectionPoint_->rotation()) * item->transform()->rotation();
    if (connectionLine) connectionLine->Show(true);
    if (IsLocal()) {
        if (InventoryInputController* panel = InventoryInputController::instance) panel->OnItemSelected(true);
        OurHoldingChanged->Raise(true);
    }
}

void PlayerInventaryManager::DeselectCurrentItem() {
    auto* own = GetComponent<NetworkView>();
    if (!currentItemObject || !own) return;
    // Outside a room the handler is called directly, so the item can still be let go.
    if (InRoom()) own->RPC("DecelectItemRPC", RpcTarget::All, own->ViewId());
    else DecelectItemRPC(own->ViewId());
}

void PlayerInventaryManager::DecelectItemRPC(int selectorViewId) {
    if (selectorViewId != ViewId()) return;
    ReleaseHeld();
}

void PlayerInventaryManager::ReleaseHeld() {
    if (InventoryObject* item = currentItemObject.get()) {
        item->Deselect(ViewId());
    }
    // Read before the reference is cleared, so that listeners hear of a release only if something
    // was held.
    const bool held = static_cast<bool>(currentItemObject);
    // Cleared before the panel and the listeners are told, so they find empty hands if they look.
    currentItemObject = {};
    if (connectionLine) connectionLine->Show(false);
    if (IsLocal()) {
        if (InventoryInputController* panel = InventoryInputController::instance) panel->OnItemSelected(false);
        if (held) OurHoldingChanged->Raise(false);
    }
}

// ---- holding ----

void PlayerInventaryManager::Update() {
    // A refusing owner sends no answer, so an open request is dropped after a while.
    if (pendingItemView_ && engine::Time::time() - pendingSince_ > PendingSeconds) pendingItemView_ = 0;
    // Damage or a fall off the map can destroy the item while it is held.
    if (currentItemObject && currentItemObject->isDestroyed()) ReleaseHeld();
    if (!currentItemObject || !IsLocal() || !selectionPoint_) return;
    engine::Transform* pivot = BulletPivot();
    if (!pivot) return;
    selectionPoint_->SetRotation(itemPivotContainer->rotation());
    const Vector3 target = pivot->position() + pivot->TransformDirection(dirToItem) * distanceToSelectedItem;
    // Covers a fraction of the remaining way each frame, so the item trails the gun smoothly. With
    // k at 0.2 and a gap of 5 it moves 1; the cap at 1 keeps a long frame from overshooting.
    const float k = std::min(1.0f, engine::Time::deltaTime() * CarrySpeed);
    selectionPoint_->SetPosition(selectionPoint_->position() + (target - selectionPoint_->position()) * k);
    FollowGrabPoint();
}

void PlayerInventaryManager::FollowGrabPoint() {
    InventoryObject* item = currentItemObject.get();
    // Only the holder's own peer writes the pose; elsewhere the item follows its owner's stream.
    if (!item || !selectionPoint_ || !IsLocal()) return;
    item->transform()->SetPosition(selectionPoint_->TransformPoint(heldLocalPos_));
    item->transform()->SetRotation(selectionPoint_->rotation() * heldLocalRot_);
}

void PlayerInventaryManager::UpdateDistance(int sign) {
    engine::Transform* pivot = BulletPivot();
    if (!currentItemObject || !selectionPoint_ || !pivot) return;
    Vector3 d = selectionPoint_->position() - pivot->position();
    // Too close to the pivot to give a usable direction.
    if (d.magnitude() < 1e-4f) return;
    d = d / d.magnitude();
    selectionPoint_->SetPosition(selectionPoint_->position() + d * (1.5f * engine::Time::deltaTime() * static_cast<float>(sign)));
    FollowGrabPoint();
}

void PlayerInventaryManager::SetRotationDelta(Vector3 delta) {
    InventoryObject* item = currentItemObject.get();
    // The turn accumulates in heldLocalRot_, so a single NaN would spoil the rotation for the rest
    // of the hold.
    if (!item || !std::isfinite(delta.x)) return;
    // About the pivot's up, taken in the item's own frame.
    const Vector3 axis = item->transform()->InverseTransformDirection(itemPivotContainer->up());
    // Multiplied on the right because the axis is in the item's own frame. A delta.x of 10 gives
    // an angle of -5.05.
    heldLocalRot_ = heldLocalRot_ * Quaternion::AngleAxis(-0.505f * delta.x, axis);
    FollowGrabPoint();
}

void PlayerInventaryManager::ThrowItem(float strengthK) {
    // Kept in a local because letting go clears currentItemObject, while the throw comes after it.
    InventoryObject* item = currentItemObject.get();
    engine::Transform* pivot = BulletPivot();
    if (!item || !pivot) return;
    Vector3 dir = item->transform()->position() - pivot->position();
    if (selectionPoint_) dir = selectionPoint_->position() - pivot->position();
    // Comes before the throw: Deselect sets the body by the ownership rule, which would undo part
    // of what Thow sets if it ran afterwards.
    DeselectCurrentItem();
    if (!item->isPhysicsObject || !std::isfinite(strengthK)) return;  // only dropped
    // std::max returns its first argument when that is NaN, hence the isfinite test before it. A
    // quick tap is raised to the minimum strength.
    const float strength = std::max(strengthK, MinThrowStrength);
    const float len = dir.magnitude();
    // The direction is normalised, so distance does not affect the speed: strength 1 throws at
    // exactly ThrowSpeed. Without a usable direction the item flies the way the character faces.
    item->Thow((len > 1e-4f ? dir / len : transform()->forward()) * (strength * ThrowSpeed));
}

void PlayerInventaryManager::RemoveSelectedItem() {
    InventoryObject* item = currentItemObject.get();
    if (!item) return;
    // Let go everywhere first, so no peer keeps pointing at a destroyed item.
    DeselectCurrentItem();
    auto* view = item->GetComponent<NetworkView>();
    // The item is destroyed only if its view is ours; otherwise it has merely been let go.
    if (view && view->isMine() && InRoom()) Network::Current()->Destroy(item->gameObject());
}

void PlayerInventaryManager::LateUpdate() {
    InventoryConnectionLine* line = connectionLine.get();
    if (!line || !line->shown()) return;
    engine::Transform* pivot = BulletPivot();
    // Hides a beam that has lost its item or its starting point.
    if (!currentItemObject || !pivot) {
        line->Show(false);
        return;
    }
    // Our peer aims at the grab point; the others see the item where its owner's stream puts it.
    line->startPos = pivot;
    line->SetEndPos(IsLocal() && selectionPoint_ ? selectionPoint_->position() : currentItemObject->transform()->position());
    // The line also redraws in its own LateUpdate, but that may run before this one and so use the
    // previous frame's ends.
    line->Redraw();
}

void PlayerInventaryManager::OnDestroy() {
    // Frees the item when its holder's character goes away, so it does not stay selected. An item
    // already destroyed is left alone.
    if (currentItemObject && !currentItemObject->isDestroyed()) ReleaseHeld();
    // The point has no parent, so it would not go with the character.
    if (selectionPoint_) engine::Destroy(selectionPoint_->gameObject());
}

}  // namespace game
