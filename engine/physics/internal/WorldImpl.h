// The inside of a PhysicsWorld: the Bullet world, the entries of colliders and bodies,
// the contact tracker and the settings. Split over WorldImpl.cpp (joining and leaving),
// BodyBuilder.cpp (body shapes and mass), WorldSync.cpp (the step) and Queries.cpp.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/CollisionFilter.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/Entries.h"
#include "engine/physics/internal/PhysicsSettings.h"
#include "engine/physics/internal/ShapeFactory.h"

namespace engine {
class World;
class Collider;
class Rigidbody;
class CharacterController;
}  // namespace engine

namespace engine::physics_internal {

// A query's filter: which layers and whether triggers count.
struct QueryFilter {
    std::uint32_t mask = ~0u;
    bool triggers = false;
    const btCollisionObject* skip = nullptr;  // the asking controller's own capsule
};

class WorldImpl {
public:
    explicit WorldImpl(World& world);
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    World& world() { return world_; }
    btDiscreteDynamicsWorld& bullet() { return *dynamics_; }
    PhysicsSettings& settings() { return settings_; }
    const PhysicsSettings& settings() const { return settings_; }
    const CollisionFilter& filter() const { return *filter_; }

    // Joining and leaving (WorldImpl.cpp).
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    std::shared_ptr<const TriangleMesh> LoadMesh(const std::string& assetId);
    void SetGravity(Vector3 g);
    // After a layer matrix or ignore-pair change: objects on these layers (or these colliders) rejoin.
    void RefilterLayers(int a, int b);
    void RefilterColliders(Collider* a, Collider* b);

    // Bodies (BodyBuilder.cpp).
    // Applies changed fields of the component; rebuilds when needed.
    void RefreshBody(BodyEntry& b);
    void RebuildBody(BodyEntry& b);
    static btTransform BodyFrame(const BodyEntry& b, const Pose& objectPose);
    Pose ObjectPoseOf(const BodyEntry& b) const;  // from the Bullet body's frame
    void UpdateFollowers(BodyEntry& b);

    // The step (WorldSync.cpp).
    void Step(float dt);
    void SyncAll();
    void SyncCollider(ColliderEntry& e);

    // Queries (Queries.cpp). Distances are along `direction`, which must be unit length.
    bool Raycast(Vector3 origin, Vector3 direction, float distance, const QueryFilter& f, RaycastHit* hit);
    void RaycastAll(Vector3 origin, Vector3 direction, float distance, const QueryFilter& f, std::vector<RaycastHit>& out);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, float distance, const QueryFilter& f, RaycastHit* hit);
    void OverlapSphere(Vector3 center, float radius, const QueryFilter& f, std::vector<Collider*>& out);
    bool Accepts(const ColliderEntry* e, const QueryFilter& f) const;

    // Character controllers (CharacterMover.cpp).
    CollisionFlags MoveController(CharacterController& cc, Vector3 motion);

    // Poses of collider transforms.
    static Pose PoseOf(const Transform* t);
    // The pose of `t` in `ancestor`'s space from local values only, so it is exactly the same until one changes.
    static Pose RelativePose(const Transform* t, const Transform* ancestor);
    static btTransform ColliderFrame(const ColliderEntry& e);  // shape frame in world space
    static Vector3 ControllerCenter(const CharacterController& cc);

    // Called by the contact tracker for the relative velocity of a contact.
    Vector3 VelocityAt(const ColliderEntry* e, const btVector3& worldPoint) const;

private:
    friend class ContactTracker;
    ColliderEntry* NewColliderEntry(Collider* c);
    // Takes the collider out of the world; the exit calls it owes are returned, not made.
    std::vector<ContactTracker::ExitCall> Unregister(Collider* c);
    void DropColliderEntry(ColliderEntry* e);
    void MakeOwnObject(ColliderEntry& e, ObjectKind kind);
    void RemoveOwnObject(ColliderEntry& e);
    void Readd(btCollisionObject* o);
    void Place(ColliderEntry& e);  // static, attached to its body, or a controller
    BodyEntry* NearestBody(const Collider* c, const Rigidbody* except) const;
    void Detach(ColliderEntry& e);  // leaves its body or drops its own object
    void RebuildColliderShape(ColliderEntry& e);
    void SyncBody(BodyEntry& b);
    void WriteBack(BodyEntry& b);

    World& world_;
    PhysicsSettings settings_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<CollisionFilter> filter_;
    ShapeFactory shapes_;
    ContactTracker contacts_;
    std::vector<std::unique_ptr<ColliderEntry>> colliders_;
    std::vector<std::unique_ptr<BodyEntry>> bodies_;
    std::map<std::string, std::shared_ptr<const TriangleMesh>, std::less<>> meshes_;
};

}  // namespace engine::physics_internal
