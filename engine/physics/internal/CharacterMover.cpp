// The character controller's move: three passes (up by the step offset, sideways with
// collide-and-slide, down again with the vertical motion), the step tried only when the
// plain move ran into something and kept only when it lands on walkable ground no higher
// than the step offset.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine::physics_internal {

namespace {

constexpr int MaxSlides = 4;
constexpr float Tiny = 1e-6f;

struct Hit {
    float fraction = 1;
    Vector3 normal;
    Vector3 point;
};

// What the capsule collides with: solids of colliding layers, not its own object tree and
// not ignored pairs. `dynamicBodies` off leaves out dynamic bodies (they may overlap us).
class ControllerFilter {
public:
    ControllerFilter(const WorldImpl& w, const ColliderEntry& self, bool dynamicBodies)
        : world_(w), self_(self), dynamic_(dynamicBodies) {}

    bool Accept(const btCollisionObject* o) const {
        if (o == self_.object.get() || !o->hasContactResponse()) return false;
        if (!dynamic_ && !o->isStaticOrKinematicObject()) return false;
        const ObjectInfo* info = InfoOf(o);
        if (!info) return false;
        if (!world_.settings().LayersCollide(self_.layer, info->layer)) return false;
        if (world_.filter().IgnoredPair(&self_.info, info)) return false;
        const Transform* mine = self_.collider->transform();
        const Transform* theirs = info->collider ? info->collider->collider->transform()
                                                 : (info->body ? info->body->rb->transform() : nullptr);
        return !(theirs && theirs->IsChildOf(mine));
    }

private:
    const WorldImpl& world_;
    const ColliderEntry& self_;
    bool dynamic_;
};

struct SweepResult final : btCollisionWorld::ConvexResultCallback {
    SweepResult(const ControllerFilter& f, btVector3 dir) : filter(f), direction(dir) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(direction) > 0) n = -n;
        // Grazing contacts cannot stop a motion along them.
        if (n.dot(direction) > -1e-4f) return m_closestHitFraction;
        if (found && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit.fraction = r.m_hitFraction;
        hit.normal = FromBt(n).normalized();
        hit.point = FromBt(r.m_hitPointLocal);
        found = true;
        return r.m_hitFraction;
    }
    const ControllerFilter& filter;
    btVector3 direction;
    Hit hit;
    bool found = false;
};

struct PenetrationResult final : btCollisionWorld::ContactResultCallback {
    PenetrationResult(const ControllerFilter& f, const btCollisionObject* p) : filter(f), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float depth = -cp.getDistance();
        if (depth <= deepest) return 0;
        // normalWorldOnB points from the second object towards the first.
        deepest = depth;
        push = FromBt(w0->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
        return 0;
    }
    const ControllerFilter& filter;
    const btCollisionObject* probe;
    float deepest = 1e-4f;
    Vector3 push;
};

// Sweeps use the capsule grown by the skin width, so stopping where the grown capsule
// touches leaves the skin as the gap to every surface, whatever the angle.
class Mover {
public:
    Mover(WorldImpl& w, ColliderEntry& e, CharacterController& cc)
        : world_(w), self_(e), shape_(static_cast<btCapsuleShape*>(e.built.shape)),
          skin_(std::max(cc.skinWidth, 0.0001f)),
          grown_(shape_->getRadius() + skin_, 2 * shape_->getHalfHeight()),
          solids_(w, e, true), fixed_(w, e, false) {
        cosLimit_ = std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad) - 1e-4f;
        stepOffset_ = std::max(cc.stepOffset, 0.0f);
    }

    struct Attempt {
        Vector3 position;
        CollisionFlags flags = CollisionFlags::None;
        bool valid = true;
    };

    // Pushes the real capsule out of what it overlaps (a moved wall, a teleport into a crate).
    Vector3 Depenetrate(Vector3 p) const {
        btCollisionObject probe;
        probe.setCollisionShape(shape_);
        for (int i = 0; i < 4; ++i) {
            probe.setWorldTransform(MakeTransform(p));
            PenetrationResult r(fixed_, &probe);
            world_.bullet().contactTest(&probe, r);
            if (r.deepest <= 1e-4f) break;
            p += r.push * (r.deepest + 0.001f);
        }
        return p;
    }

    Attempt Try(Vector3 start, Vector3 horizontal, float vertical, bool step) const {
        Attempt a;
        Vector3 p = start;
        const float up = (step ? stepOffset_ : 0.0f) + std::max(vertical, 0.0f);
        float risen = 0;
        if (up > Tiny) {
            const float y0 = p.y;
            MoveUp(p, up, vertical > 0, a.flags);
            risen = p.y - y0;
        }
        Slide(p, horizontal, a.flags);
        const float down = std::max(-vertical, 0.0f) + (step ? std::min(risen, stepOffset_) : 0.0f);
        Hit ground;
        const Landing landing = MoveDown(p, down, a.flags, ground);
        a.position = p;
        // A step counts only if it ends standing on something no higher than the step offset
        // above the ground it started on (measured at the contact, so a capsule perched on
        // an edge cannot creep up a higher step over several frames).
        if (step) {
            const float startGround = start.y - grown_.getHalfHeight() - grown_.getRadius();
            if (landing == Landing::Sliding) a.valid = false;
            if (landing == Landing::Standing && ground.point.y - startGround > stepOffset_ + 0.01f) a.valid = false;
            if (p.y - start.y > stepOffset_ + 0.01f) a.valid = false;
        }
        return a;
    }

private:
    enum class Landing { Air, Standing, Sliding };

    bool Sweep(Vector3 from, Vector3 motion, Hit& hit) const {
        SweepResult r(solids_, ToBt(motion));
        world_.bullet().convexSweepTest(&grown_, MakeTransform(from), MakeTransform(from + motion), r);
        if (r.found) hit = r.hit;
        return r.found;
    }

    static float Stop(float travel, float len) { return std::clamp(travel - ContactOffset, 0.0f, len); }

    void MoveUp(Vector3& p, float amount, bool reportAbove, CollisionFlags& flags) const {
        Hit hit;
        if (!Sweep(p, Vector3::up() * amount, hit)) {
            p.y += amount;
            return;
        }
        p.y += Stop(hit.fraction * amount, amount);
        if (reportAbove) flags |= CollisionFlags::Above;
    }

    // Collide and slide: walkable slopes are walked up, steeper surfaces stop the motion into them.
    void Slide(Vector3& p, Vector3 rest, CollisionFlags& flags) const {
        for (int i = 0; i < MaxSlides; ++i) {
            const float len = rest.magnitude();
            if (len < Tiny) return;
            const Vector3 dir = rest / len;
            Hit hit;
            if (!Sweep(p, rest, hit)) {
                p += rest;
                return;
            }
            const float moved = Stop(hit.fraction * len, len);
            p += dir * moved;
            rest = dir * (len - moved);
            const Vector3 n = hit.normal;
            if (n.y >= cosLimit_) {
                rest = Vector3::ProjectOnPlane(rest, n);
            } else if (n.y < -0.1f) {
                flags |= CollisionFlags::Above;
                rest = Vector3::ProjectOnPlane(rest, n);
            } else {
                flags |= CollisionFlags::Sides;
                const Vector3 wall = Vector3(n.x, 0, n.z).normalized();
                rest -= wall * Vector3::Dot(rest, wall);
                if (rest.y > 0) rest.y = 0;  // a wall never lifts
            }
        }
    }

    // Down by `amount`, looking a little further to tell whether the capsule stands on something.
    Landing MoveDown(Vector3& p, float amount, CollisionFlags& flags, Hit& hit) const {
        constexpr float Probe = 0.01f;
        const float len = amount + Probe;
        if (!Sweep(p, Vector3::down() * len, hit)) {
            p.y -= amount;
            return Landing::Air;
        }
        const float travel = hit.fraction * len;
        const float moved = Stop(travel, amount);
        p.y -= moved;
        if (travel > amount + Probe * 0.5f || hit.normal.y <= 0.01f) return Landing::Air;  // not touching yet
        flags |= CollisionFlags::Below;
        if (Walkable(hit, p)) return Landing::Standing;
        // Too steep to stand on: slide down along it with what is left.
        CollisionFlags ignored = CollisionFlags::None;
        Slide(p, Vector3::ProjectOnPlane(Vector3::down() * (amount - moved), hit.normal), ignored);
        return Landing::Sliding;
    }

    // The contact normal of an edge is tilted; the surface just past the contact decides.
    bool Walkable(const Hit& g, Vector3 center) const {
        if (g.normal.y >= cosLimit_) return true;
        const Vector3 away = Vector3(g.point.x - center.x, 0, g.point.z - center.z).normalized();
        const Vector3 from = g.point + away * 0.02f + Vector3::up() * 0.05f;
        QueryFilter f;
        f.mask = world_.settings().LayerMaskOf(self_.layer);
        f.skip = self_.object.get();
        RaycastHit hit;
        if (!world_.Raycast(from, Vector3::down(), 0.1f, f, &hit)) return false;
        return hit.normal.y >= cosLimit_;
    }

    static constexpr float ContactOffset = 0.0005f;

    WorldImpl& world_;
    ColliderEntry& self_;
    btCapsuleShape* shape_;
    float skin_;
    btCapsuleShape grown_;
    ControllerFilter solids_;
    ControllerFilter fixed_;
    float cosLimit_ = 0.7f;
    float stepOffset_ = 0.3f;
};

float Horizontal(Vector3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

CollisionFlags WorldImpl::MoveController(CharacterController& cc, Vector3 motion) {
    ColliderEntry* e = cc.entry_;
    if (!e || !e->built.shape || !e->object) return CollisionFlags::None;
    // Changed fields (size, skin) and a teleported transform first.
    SyncCollider(*e);
    if (!e->built.shape || !e->object) return CollisionFlags::None;
    Mover mover(*this, *e, cc);
    const Vector3 before = ControllerCenter(cc);
    const Vector3 start = mover.Depenetrate(before);
    if (motion.magnitude() < cc.minMoveDistance) motion = Vector3::zero();
    const Vector3 horizontal(motion.x, 0, motion.z);
    Mover::Attempt best = mover.Try(start, horizontal, motion.y, false);
    if (HasAny(best.flags, CollisionFlags::Sides) && cc.stepOffset > 0 && motion.y <= Tiny &&
        (cc.isGrounded || HasAny(best.flags, CollisionFlags::Below))) {
        Mover::Attempt stepped = mover.Try(start, horizontal, motion.y, true);
        if (stepped.valid && Horizontal(stepped.position - start) > Horizontal(best.position - start) + 1e-4f)
            best = stepped;
    }
    Transform* t = cc.transform();
    t->SetPosition(t->position() + (best.position - before));
    const Vector3 now = ControllerCenter(cc);
    e->object->setWorldTransform(MakeTransform(now));
    dynamics_->updateSingleAabb(e->object.get());
    e->pose.position = now;
    const float dt = Time::deltaTime();
    cc.velocity = dt > 0 ? (now - before) / dt : Vector3::zero();
    cc.collisionFlags = best.flags;
    cc.isGrounded = HasAny(best.flags, CollisionFlags::Below);
    return best.flags;
}

}  // namespace engine::physics_internal
