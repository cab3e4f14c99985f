// Joining and leaving: colliders become static objects, parts of a body or controller
// capsules; bodies gather the colliders below them.
#include "engine/physics/internal/WorldImpl.h"

#include <algorithm>

#include "engine/core/DataLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"

namespace engine::physics_internal {

// The settings are loaded first because the filter refers to them and the gravity is read from
// them. Bullet keeps plain pointers to the dispatcher, broadphase, solver and configuration, so
// these members are declared before dynamics_ and die after it.
WorldImpl::WorldImpl(World& world) : world_(world), contacts_(*this) {
    settings_.Load(world);
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    filter_ = std::make_unique<CollisionFilter>(settings_);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    dynamics_->setGravity(ToBt(settings_.gravity));
    // Static colliders move rarely; the sync pushes their boxes when they do.
    dynamics_->setForceUpdateAllAabbs(false);
}

// The entries own the Bullet objects and are destroyed before dynamics_, so each object has to
// leave the Bullet world here or Bullet would keep dangling pointers. Clearing entry_ lets a later
// removal call on a component return early.
WorldImpl::~WorldImpl() {
    // Components outlive nothing here: the world destroys its objects before its systems.
    for (auto& e : colliders_) {
        if (e->object) dynamics_->removeCollisionObject(e->object.get());
        e->collider->entry_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->inWorld) dynamics_->removeRigidBody(b->body.get());
        b->rb->entry_ = nullptr;
    }
}

Pose WorldImpl::PoseOf(const Transform* t) { return Pose{t->position(), t->rotation()}; }

// Climbs from `t` towards `ancestor`, applying each parent's scale, then rotation, then position.
// The ancestor's own pose and scale stay out of the result. With `t` at local (1,0,0) below an
// unrotated parent at (0,3,0) with scale 2, the result is (2,3,0). If `ancestor` is not above `t`,
// the climb ends at the root.
Pose WorldImpl::RelativePose(const Transform* t, const Transform* ancestor) {
    if (t == ancestor) return Pose{};
    Pose r{t->localPosition(), t->localRotation()};
    for (const Transform* p = t->parent(); p && p != ancestor; p = p->parent()) {
        r.position = p->localPosition() + p->localRotation() * Vector3::Scale(p->localScale(), r.position);
        r.rotation = p->localRotation() * r.rotation;
    }
    return r;
}

// A controller's capsule takes only a position, so it stays upright however its object is turned.
// For other colliders the shape's offset is rotated into world space but not scaled here.
btTransform WorldImpl::ColliderFrame(const ColliderEntry& e) {
    if (e.controller) return MakeTransform(ControllerCenter(*e.controller));
    const Transform* t = e.collider->transform();
    const Quaternion q = t->rotation();
    return MakeTransform(t->position() + q * e.built.offset, q);
}

Vector3 WorldImpl::ControllerCenter(const CharacterController& cc) { return cc.transform()->TransformPoint(cc.center); }

// Registers the collider and copies the fields that SyncCollider later compares to notice changes.
// The entry lives on the heap, so pointers to it and to its info stay valid when colliders_ grows
// or is reordered.
ColliderEntry* WorldImpl::NewColliderEntry(Collider* c) {
    auto owned = std::make_unique<ColliderEntry>();
    ColliderEntry* e = owned.get();
    e->collider = c;
    e->controller = dynamic_cast<CharacterController*>(c);
    e->index = colliders_.size();
    colliders_.push_back(std::move(owned));
    c->entry_ = e;
    e->desc = c->Describe();
    e->scale = c->transform()->lossyScale();
    e->built = shapes_.Build(e->desc, e->scale);
    e->layer = c->gameObject()->layer();
    // A controller is never a trigger, whatever its isTrigger field says; SyncCollider uses the
    // same expression, or it would see a change on every step.
    e->trigger = c->isTrigger && !e->controller;
    e->friction = c->friction;
    e->bounciness = c->bounciness;
    e->info.collider = e;
    e->info.layer = e->layer;
    return e;
}

// Removes in constant time by swapping with the last entry: dropping index 1 of 5 moves entry 4 to
// slot 1, so its stored index must follow. `e` is freed here, so it must already have left Bullet
// and its body.
void WorldImpl::DropColliderEntry(ColliderEntry* e) {
    e->collider->entry_ = nullptr;
    const std::size_t i = e->index;
    std::swap(colliders_[i], colliders_.back());
    colliders_[i]->index = i;
    colliders_.pop_back();
}

void WorldImpl::Readd(btCollisionObject* o) {
    // Leaving and joining again drops the object's pairs, so the filter sees them anew.
    const int group = o->getBroadphaseHandle()->m_collisionFilterGroup;
    // Both values are read before the removal because leaving the world destroys the broadphase
    // handle. The object must therefore be in the world when this is called.
    const int mask = o->getBroadphaseHandle()->m_collisionFilterMask;
    // Rigid bodies need their own calls, since Bullet also lists them separately for the
    // simulation.
    if (auto* body = btRigidBody::upcast(o)) {
        dynamics_->removeRigidBody(body);
        dynamics_->addRigidBody(body, group, mask);
    } else {
        dynamics_->removeCollisionObject(o);
        dynamics_->addCollisionObject(o, group, mask);
    }
}

// Gives the collider a Bullet object of its own. A follower needs e.body and e.local set
// beforehand, as its frame is computed from them.
void WorldImpl::MakeOwnObject(ColliderEntry& e, ObjectKind kind) {
    // The kind is recorded even when there is no shape, so that RebuildColliderShape can make the
    // right object once a shape exists.
    e.info.kind = kind;
    e.info.body = kind == ObjectKind::Follower ? e.body : nullptr;
    e.info.layer = e.layer;
    if (!e.built.shape) return;  // nothing to collide with (no mesh yet)
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(e.built.shape);
    o->setUserPointer(&e.info);
    o->setFriction(e.friction);
    o->setRestitution(e.bounciness);
    int flags = kind == ObjectKind::Static ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kind == ObjectKind::Controller) flags |= btCollisionObject::CF_CHARACTER_OBJECT;
    // Bullet still finds the contacts of such an object but does not push anything apart.
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    btTransform frame = kind == ObjectKind::Follower ? e.body->body->getWorldTransform() * e.local : ColliderFrame(e);
    o->setWorldTransform(frame);
    // Both transforms start equal, so Bullet does not read the placement as motion.
    o->setInterpolationWorldTransform(frame);
    // Fixed colliders sleep like Bullet's own static bodies, so resting bodies on them may sleep too.
    o->setActivationState(kind == ObjectKind::Static ? ISLAND_SLEEPING : ACTIVE_TAG);
    const bool moving = kind != ObjectKind::Static;
    dynamics_->addCollisionObject(o.get(), moving ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter);
    // The entry takes ownership, because Bullet holds only a plain pointer.
    e.object = std::move(o);
    // SyncCollider compares against this pose to see whether the object has moved since; for a
    // controller it is the capsule's centre without rotation.
    if (kind == ObjectKind::Static) e.pose = PoseOf(e.collider->transform());
    if (kind == ObjectKind::Controller) e.pose = Pose{ControllerCenter(*e.controller), Quaternion::identity()};
}

// Bullet has to let go of the object before it is freed. A collider that is merged into a body's
// shape has no object, and then nothing happens.
void WorldImpl::RemoveOwnObject(ColliderEntry& e) {
    if (!e.object) return;
    dynamics_->removeCollisionObject(e.object.get());
    e.object.reset();
}

// Searches the collider's own object first and then upwards, skipping destroyed bodies and
// `except`, which RemoveBody uses for the body that is leaving. Null means either no body or a
// nearest body that has not registered; in both cases the collider is treated as static until
// AddBody claims it.
BodyEntry* WorldImpl::NearestBody(const Collider* c, const Rigidbody* except) const {
    for (const Transform* t = c->transform(); t; t = t->parent()) {
        for (auto& comp : t->gameObject()->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (!rb || rb == except || comp->isDestroyed()) continue;
            return rb->entry_;  // the nearest body decides, even while it is not in the world yet
        }
    }
    return nullptr;
}

// Expects an entry with neither a body nor an object of its own. Controllers are handled before
// the search, so they never become part of a body.
void WorldImpl::Place(ColliderEntry& e) {
    e.parent = e.collider->transform()->parent();
    if (e.controller) {
        MakeOwnObject(e, ObjectKind::Controller);
        return;
    }
    BodyEntry* body = NearestBody(e.collider, nullptr);
    if (!body) {
        MakeOwnObject(e, ObjectKind::Static);
        return;
    }
    e.body = body;
    body->colliders.push_back(&e);
    RebuildBody(*body);
}

void WorldImpl::Detach(ColliderEntry& e) {
    if (BodyEntry* b = e.body) {
        RemoveOwnObject(e);
        // The collider leaves the list before the rebuild, or the body's new shape would still
        // include it.
        b->colliders.erase(std::remove(b->colliders.begin(), b->colliders.end(), &e), b->colliders.end());
        e.body = nullptr;
        e.child = -1;
        RebuildBody(*b);
        return;
    }
    RemoveOwnObject(e);
}

void WorldImpl::AddCollider(Collider* c) {
    // A collider that is already registered is left as it is, so repeated calls do not create a
    // second entry.
    if (c->entry_) return;
    ColliderEntry* e = NewColliderEntry(c);
    Place(*e);
}

std::vector<ContactTracker::ExitCall> WorldImpl::Unregister(Collider* c) {
    ColliderEntry* e = c->entry_;
    if (!e) return {};
    // The contact pairs are taken while the entry still exists; after DropColliderEntry the
    // pointer is dead. The caller makes the returned calls when its own work is finished.
    std::vector<ContactTracker::ExitCall> exits = contacts_.TakePairsOf(e);
    Detach(*e);
    DropColliderEntry(e);
    return exits;
}

void WorldImpl::RemoveCollider(Collider* c) {
    // Out of the world first, so the exit hooks already see it gone.
    ContactTracker::MakeExitCalls(Unregister(c));
}

void WorldImpl::RebuildColliderShape(ColliderEntry& e) {
    e.desc = e.collider->Describe();
    e.scale = e.collider->transform()->lossyScale();
    e.trigger = e.collider->isTrigger && !e.controller;
    e.friction = e.collider->friction;
    e.bounciness = e.collider->bounciness;
    BuiltShape old = std::move(e.built);  // alive until Bullet no longer points at it
    e.built = shapes_.Build(e.desc, e.scale);
    if (e.body) {
        // A follower's object still points at the old shape, so it goes before the body is rebuilt
        // with the new one.
        RemoveOwnObject(e);
        RebuildBody(*e.body);
        return;
    }
    const ObjectKind kind = e.info.kind;
    RemoveOwnObject(e);
    MakeOwnObject(e, kind);
}

void WorldImpl::AddBody(Rigidbody* rb) {
    if (rb->entry_) return;
    auto owned = std::make_unique<BodyEntry>();
    BodyEntry* b = owned.get();
    b->rb = rb;
    b->index = bodies_.size();
    b->info.kind = ObjectKind::Body;
    b->info.body = b;
    b->info.layer = rb->gameObject()->layer();
    bodies_.push_back(std::move(owned));
    // This must be set before the loop, because NearestBody returns entry_ and would otherwise
    // give null for this body.
    rb->entry_ = b;
    // Colliders below that now have this body as their nearest one move into it.
    for (Collider* c : rb->GetComponentsInChildren<Collider>()) {
        ColliderEntry* e = c->entry_;
        // Only colliders with no closer body move. If A is above B, adding B takes the colliders
        // at and below B away from A, while adding A later leaves those with B.
        if (!e || e->controller || NearestBody(c, nullptr) != b) continue;
        if (e->body == b) continue;
        // Drops the static object or leaves the outer body, which is rebuilt without the collider.
        // The new body is rebuilt just once, after the loop.
        Detach(*e);
        e->body = b;
        e->parent = c->transform()->parent();
        b->colliders.push_back(e);
    }
    RebuildBody(*b);
}

// Works in stages: the body leaves Bullet, all its colliders are cut loose, the entry leaves the
// list, and only then are the colliders placed again. No collider points at the old entry when
// other bodies are rebuilt.
void WorldImpl::RemoveBody(Rigidbody* rb) {
    BodyEntry* b = rb->entry_;
    if (!b) return;
    if (b->inWorld) dynamics_->removeRigidBody(b->body.get());
    b->inWorld = false;
    std::vector<ColliderEntry*> attached = std::move(b->colliders);
    b->colliders.clear();
    b->solids.clear();
    for (ColliderEntry* e : attached) {
        RemoveOwnObject(*e);
        e->body = nullptr;
        e->child = -1;
    }
    rb->entry_ = nullptr;
    const std::size_t i = b->index;
    // Moving the entry out leaves an empty slot that is swapped to the end. If it was the last one
    // already, bodies_[i] is still null, hence the check below. The entry itself lives until this
    // function returns.
    std::unique_ptr<BodyEntry> dying = std::move(bodies_[i]);
    std::swap(bodies_[i], bodies_.back());
    if (bodies_[i]) bodies_[i]->index = i;
    bodies_.pop_back();
    // What stays in the world finds its new place: a body further up, or static. Exit calls
    // of colliders leaving with the body wait until all of this is done.
    std::vector<ContactTracker::ExitCall> exits;
    for (ColliderEntry* e : attached) {
        Collider* c = e->collider;
        if (!c->isActiveAndEnabled() || !c->gameObject()->activeInHierarchy() || c->gameObject()->isDestroyed()) {
            // The collider has no body by now, so this only takes its contact pairs and frees its
            // entry.
            std::vector<ContactTracker::ExitCall> more = Unregister(c);
            exits.insert(exits.end(), more.begin(), more.end());
            continue;
        }
        // The leaving component may still be on its object, so it is excluded by name; otherwise
        // the search would find it again.
        BodyEntry* outer = NearestBody(c, rb);
        if (outer) {
            e->body = outer;
            outer->colliders.push_back(e);
            RebuildBody(*outer);
        } else {
            MakeOwnObject(*e, ObjectKind::Static);
        }
        e->parent = c->transform()->parent();
    }
    ContactTracker::MakeExitCalls(exits);
}

// The same id gives the same mesh pointer each time, which lets ShapeFactory share one tree
// between colliders, as it looks trees up by the mesh's address. A failed load is kept as null, so
// the next call returns null without reading the disk.
std::shared_ptr<const TriangleMesh> WorldImpl::LoadMesh(const std::string& assetId) {
    if (auto it = meshes_.find(assetId); it != meshes_.end()) return it->second;
    std::string error;
    std::shared_ptr<const TriangleMesh> mesh;
    // Ids may come from code as well as from checked data: nothing outside the asset folder.
    if (IsSafeAssetName(assetId)) mesh = TriangleMesh::Load(world_.AssetPath(assetId), error);
    else error = "the name is not allowed";
    if (!mesh) Log::Error("mesh \"", assetId, "\" not loaded: ", error);
    meshes_.emplace(assetId, mesh);  // a refused file is reported once
    return mesh;
}

void WorldImpl::SetGravity(Vector3 g) {
    settings_.gravity = g;
    dynamics_->setGravity(ToBt(g));
    // Bullet stores gravity in each body, and its world setter passes over sleeping ones. Bodies
    // that use gravity therefore get it here, and all are woken so that resting ones react to the
    // new direction.
    for (auto& b : bodies_) {
        if (!b->body) continue;
        if (b->applied.useGravity && !b->applied.isKinematic) b->body->setGravity(ToBt(g));
        b->body->activate();
    }
}

// Bullet asks the filter when a pair forms, not on every step, so existing pairs would ignore a
// changed matrix. Colliders merged into a body have no object and are reached through the body's
// layer.
void WorldImpl::RefilterLayers(int a, int b) {
    for (auto& e : colliders_)
        if (e->object && (e->info.layer == a || e->info.layer == b)) Readd(e->object.get());
    for (auto& body : bodies_)
        if (body->inWorld && (body->info.layer == a || body->info.layer == b)) Readd(body->body.get());
}

void WorldImpl::RefilterColliders(Collider* a, Collider* b) {
    // Either pointer may be null or unregistered. Two colliders merged into the same body make
    // that body rejoin twice.
    for (Collider* c : {a, b}) {
        ColliderEntry* e = c ? c->entry_ : nullptr;
        if (!e) continue;
        if (e->object) Readd(e->object.get());
        else if (e->body && e->body->inWorld) Readd(e->body->body.get());
    }
}

}  // namespace engine::physics_internal
