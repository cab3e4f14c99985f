// The sandbox companion of the character: the local player's creating, selecting, carrying,
// turning, throwing and removing of items, mirrored by the copies of that character on the
// other peers. Creation is asked of the master client, which checks the catalogue, the map's
// limits and the asker's budget; a selection starts with the item's owner handing the item over,
// so two players reaching for one item at once cannot both get it.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "engine/core/WorldLocal.h"
#include "netservice/client/NetworkMessageInfo.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace netservice {
class NetworkView;
}

namespace game {

class CharacterMotor;
class InventoryConnectionLine;
class InventoryEntry;
class InventoryObject;

class PlayerInventaryManager : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerInventaryManager, engine::Behaviour)

    static constexpr float SelectRange = 20;
    static constexpr float CarrySpeed = 13;
    static constexpr float MinThrowStrength = 0.12f;
    static constexpr float ThrowSpeed = 80;
    static constexpr float PendingSeconds = 2;

    // A line for the match's message line (the vehicle limit, in the player's language).
    static inline engine::WorldLocal<engine::Event<const std::string&>> NoticeRaised;
    // Our player took an item (true) or let it go (false): the match screen hides its get-in
    // button while he holds one.
    static inline engine::WorldLocal<engine::Event<bool>> OurHoldingChanged;

    // What the master refused, for the log and the tests.
    static inline engine::WorldLocal<int> refusedCreations{0};
    static inline engine::WorldLocal<std::string> lastRefusal;

    engine::Ref<InventoryObject> currentItemObject;
    engine::Ref<engine::Transform> itemPivotContainer;
    engine::Ref<InventoryConnectionLine> connectionLine;
    float distanceToSelectedItem = 3;
    std::string myCurrentCreatingObjTemplateName = "-1";
    engine::Vector3 dirToItem;

    // The local player's manager on this peer, if any.
    static PlayerInventaryManager* Local();

    // ---- the local player's operations ----
    void CreateItem(const std::string& templateName);
    void SelectItemInFront();
    // Reaches for this item with the grab point given (the select button finds it in front).
    void SelectItem(InventoryObject* item, engine::Vector3 grabPoint);
    void DeselectCurrentItem();
    void UpdateDistance(int sign);
    void SetRotationDelta(engine::Vector3 delta);
    void ThrowItem(float strengthK);
    void RemoveSelectedItem();
    // Where a new item of that template would be placed in front of us.
    engine::Vector3 PlacementPoint(const InventoryEntry& entry) const;
    engine::Transform* selectionPoint() const { return selectionPoint_.get(); }
    int ViewId() const;

    // ---- the master client's side of creation ----
    // Checks and makes a catalogue item as a room object; empty when made, else why not.
    static std::string MasterCreate(const std::string& templateName, engine::Vector3 position,
                                    engine::Quaternion rotation, int askingActor, bool budgeted);

    // ---- remote calls on the character's view ----
    void CreateSceneObj(std::string templateName, engine::Vector3 position, engine::Quaternion rotation,
                        const netservice::NetworkMessageInfo& info);
    void RemoveObject(int viewId);
    void ItemSelectedRPC(int itemViewId, int selectorViewId, engine::Vector3 grabPoint,
                         const netservice::NetworkMessageInfo& info);
    void DecelectItemRPC(int selectorViewId);
    void UpdStateOnNew(int itemViewId, engine::Vector3 itemPosition, const netservice::NetworkMessageInfo& info);

    // When created: the pivot in front of the character if the template names none, and the subscriptions.
    void Awake() override;
    // Before the first frame: the late joiners and our character's death.
    void Start() override;
    // Each frame: the held item follows the grab point on our peer; a pending reach ends.
    void Update() override;
    // After the frame: the beam from the gun to the held item.
    void LateUpdate() override;
    // When removed (the player left): the item is let go everywhere.
    void OnDestroy() override;

private:
    engine::Routine RestoreSavedGame();
    CharacterMotor* motor() const;
    bool IsLocal() const;
    engine::Transform* BulletPivot() const;
    void ApplySelection(InventoryObject* item, int selectorViewId, engine::Vector3 grabPoint);
    void ReleaseHeld();
    void FollowGrabPoint();
    void OnOwnershipChanged(netservice::NetworkView* view, int previousOwner);

    engine::Ref<engine::Transform> selectionPoint_;
    // The held item's pose in the grab point's frame (our peer moves it there every frame).
    engine::Vector3 heldLocalPos_;
    engine::Quaternion heldLocalRot_;
    int pendingItemView_ = 0;
    engine::Vector3 pendingGrab_;
    float pendingSince_ = 0;
};

}  // namespace game
