/*
 * Compares the contact manifolds of a step with a table of known pairs and turns the differences
 * into hook calls. Gather runs after the step: Note adds or refreshes pairs, a scan then marks the
 * ones that were not seen, and both queue events. Deliver empties that queue and calls the hooks,
 * so no hook runs while the manifolds or the table are being walked. A collider that leaves ends
 * its pairs through TakePairsOf, and events still queued for them are recognised by serial and
 * dropped.
 */
#include "engine/physics/internal/ContactTracker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine::physics_internal {

namespace {
constexpr std::size_t MaxReportedContacts = 8;

// A solid part of a body has no object of its own, so the body's object stands for it. The result
// is null when there is neither.
const btCollisionObject* ObjectOf(const ColliderEntry* e) {
    if (e->object) return e->object.get();
    return e->body ? e->body->body.get() : nullptr;
}

// Every hook goes to the collider's object and, when that is another object, to its body's object.
template <class F>
void ForEachReceiver(Collider* self, F&& call) {
    // Held as Ref because a hook may destroy either object. The loop tests the Ref, the active
    // state and the component count again before each call, and walks by index since hooks may add
    // or remove components.
    Ref<GameObject> objects[2] = {self->gameObject(), nullptr};
    if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != self->gameObject()) objects[1] = rb->gameObject();
    for (Ref<GameObject>& ref : objects) {
        for (std::size_t i = 0; ref && ref->activeInHierarchy() && !ref->isDestroyed() && i < ref->components().size(); ++i) {
            Component* c = ref->components()[i].get();
            // A false result from `call` ends the whole walk, including the body's object that
            // would come next.
            if (!c->isDestroyed() && !call(c)) return;
        }
    }
}
}  // namespace

bool ContactTracker::Sleeping(const ColliderEntry* e) const {
    const btCollisionObject* o = ObjectOf(e);
    return !o || !o->isActive();
}

void ContactTracker::Note(const btPersistentManifold& m, std::uint32_t stamp) {
    // All points of one manifold belong to one pair of colliders: Bullet keeps a manifold
    // per child of a compound shape.
    const btManifoldPoint& first = m.getContactPoint(0);
    const btCollisionObject* o0 = m.getBody0();
    const btCollisionObject* o1 = m.getBody1();
    ColliderEntry* e0 = ColliderOf(InfoOf(o0), first.m_index0);
    ColliderEntry* e1 = ColliderOf(InfoOf(o1), first.m_index1);
    // Contacts that lead to no collider, or to the same one on both sides, make no pair.
    if (!e0 || !e1 || e0 == e1) return;
    const bool trigger = e0->trigger || e1->trigger;
    // Solid contacts report only when something dynamic takes part.
    if (!trigger && o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject()) return;
    // Ordering by address gives a pair the same key whichever way round Bullet lists its bodies.
    // `swapped` records that `a` is body 1, which the normals below depend on.
    const bool swapped = e1 < e0;
    const Key key = swapped ? Key{e1, e0} : Key{e0, e1};
    const int n = m.getNumContacts();
    auto it = pairs_.find(key);
    if (it == pairs_.end()) {
        if (trigger) {  // a trigger needs a real overlap to begin
            bool overlap = false;
            // Bullet also keeps points with a small gap: a distance of 0.01 does not begin a
            // trigger pair, -0.001 does. Once begun, the pair lasts while its manifold has any
            // point, so a shape hovering at the edge does not flicker.
            for (int j = 0; j < n && !overlap; ++j) overlap = m.getContactPoint(j).getDistance() <= 0;
            if (!overlap) return;
        }
        Pair p;
        p.serial = ++nextSerial_;
        p.trigger = trigger;
        it = pairs_.emplace(key, std::move(p)).first;
        // These counts let TakePairsOf skip its scan, so they must change together with the table;
        // Erase is the counterpart.
        ++key.a->pairCount;
        ++key.b->pairCount;
        events_.push_back({key, it->second.serial, true});
    }
    Pair& p = it->second;
    p.seen = stamp;
    // Contact details are needed only for the enter call, so an active pair just gets its stamp
    // renewed. A pair with several manifolds adds up all of them while it is entering.
    if (p.state != State::Entering || p.trigger) return;
    for (int j = 0; j < n; ++j) {
        const btManifoldPoint& pt = m.getContactPoint(j);
        // The contact seen from `a`: normalWorldOnB points from body 1 towards body 0.
        const btVector3 towardA = swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
        const btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
        // Only the first point sets the relative velocity; later points add impulse and contacts.
        if (p.contacts.empty())
            p.velocityBMinusA = world_.VelocityAt(key.b, point) - world_.VelocityAt(key.a, point);
        // Summed over all points, even those past the limit on reported contacts, so the total
        // impulse stays complete.
        p.impulseOnA += FromBt(towardA * pt.getAppliedImpulse());
        if (p.contacts.size() < MaxReportedContacts)
            p.contacts.push_back({FromBt(point), FromBt(towardA), pt.getDistance(), key.a->collider, key.b->collider});
    }
}

void ContactTracker::Gather(btCollisionDispatcher& dispatcher) {
    const std::uint32_t stamp = ++stamp_;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // Between two sleeping sides nothing changes; the scan below keeps such pairs.
        if (m->getNumContacts() > 0 && (m->getBody0()->isActive() || m->getBody1()->isActive())) Note(*m, stamp);
    }
    for (auto& [key, p] : pairs_) {
        // Entering pairs are skipped because their enter call is still due, and exiting ones
        // because their exit is already queued.
        if (p.seen == stamp || p.state != State::Active) continue;
        if (Sleeping(key.a) && Sleeping(key.b)) {
            p.seen = stamp;  // nothing moved, so nothing parted
            continue;
        }
        p.state = State::Exiting;
        events_.push_back({key, p.serial, false});
    }
}

void ContactTracker::Erase(std::unordered_map<Key, Pair, KeyHash>::iterator it) {
    --it->first.a->pairCount;
    --it->first.b->pairCount;
    pairs_.erase(it);
}

void ContactTracker::Deliver() {
    // Taking the queue first means a hook that leads to new events cannot disturb the loop.
    std::vector<Event> events = std::move(events_);
    events_.clear();
    // Exits first, so a collider that moved from one trigger into the next hears it in that order.
    std::stable_partition(events.begin(), events.end(), [](const Event& e) { return !e.enter; });
    for (const Event& ev : events) {
        // The key is only compared here, not followed: its entries may be gone, or a new entry may
        // sit at the same address. The serial tells such a newcomer apart, and only after this
        // check may the pointers be used.
        auto it = pairs_.find(ev.key);
        if (it == pairs_.end() || it->second.serial != ev.serial) continue;  // ended by a leaving collider
        Ref<Collider> a(ev.key.a->collider), b(ev.key.b->collider);
        if (!ev.enter) {
            const bool trigger = it->second.trigger;
            // The pair goes before its hooks run, so a hook that removes a collider cannot end it
            // a second time. The trigger flag is copied first because erasing destroys it.
            Erase(it);
            MakeExitCalls({{a, b, trigger}});
            continue;
        }
        Pair& p = it->second;
        if (p.state != State::Entering) continue;
        // Set before the hooks run: if one of them removes a collider, TakePairsOf sees a begun
        // pair and returns an exit call for it.
        p.state = State::Active;
        if (p.trigger) {
            SendTrigger(a, b, true);
            // The first call may have destroyed either side, so both are checked again.
            if (a && b) SendTrigger(b, a, true);
            continue;
        }
        Collision forA = MakeCollision(b);
        forA.contacts = std::move(p.contacts);
        forA.relativeVelocity = p.velocityBMinusA;
        forA.impulse = p.impulseOnA;
        Collision forB = MakeCollision(a);
        // The other side gets the same contacts mirrored: normals, velocity and impulse change
        // sign and the colliders swap places.
        forB.contacts = forA.contacts;
        for (ContactPoint& c : forB.contacts) {
            c.normal = -c.normal;
            std::swap(c.thisCollider, c.otherCollider);
        }
        forB.relativeVelocity = -forA.relativeVelocity;
        forB.impulse = -forA.impulse;
        // `p` must not be used after this line, since a hook may erase the pair.
        p.contacts.clear();
        SendCollision(a, forA, true);
        if (a && b) SendCollision(b, forB, true);
    }
}

std::vector<ContactTracker::ExitCall> ContactTracker::TakePairsOf(ColliderEntry* e) {
    std::vector<ExitCall> calls;
    if (e->pairCount == 0) return calls;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.a != e && it->first.b != e) {
            ++it;
            continue;
        }
        // An entering pair has not been announced, so it ends without an exit call. An exiting one
        // is reported here, and its queued event finds no pair later.
        if (it->second.state != State::Entering)
            calls.push_back({Ref<Collider>(it->first.a->collider), Ref<Collider>(it->first.b->collider), it->second.trigger});
        // Taken before erasing, which invalidates only the iterator of the erased element.
        auto next = std::next(it);
        Erase(it);
        it = next;
    }
    return calls;
}

void ContactTracker::MakeExitCalls(const std::vector<ExitCall>& calls) {
    for (const ExitCall& c : calls) {
        Collider* a = c.a;
        Collider* b = c.b;
        // Either collider may have been destroyed since the calls were collected.
        if (!a || !b) continue;
        if (c.trigger) {
            SendTrigger(a, b, false);
            if (c.a && c.b) SendTrigger(b, a, false);
        } else {
            SendCollision(a, MakeCollision(b), false);
            if (c.a && c.b) SendCollision(b, MakeCollision(a), false);
        }
    }
}

Collision ContactTracker::MakeCollision(Collider* other) {
    Collision c;
    c.collider = other;
    c.rigidbody = other->attachedRigidbody();
    c.gameObject = other->gameObject();
    // A collider attached to a body reports the body's transform, otherwise its own.
    c.transform = c.rigidbody ? c.rigidbody->transform() : other->transform();
    return c;
}

void ContactTracker::SendTrigger(Collider* self, Collider* other, bool enter) {
    Ref<Collider> otherRef(other);
    ForEachReceiver(self, [&](Component* c) {
        if (enter) c->OnTriggerEnter(other);
        else c->OnTriggerExit(other);
        return static_cast<bool>(otherRef);  // a hook destroyed the other side: stop before it dangles
    });
}

void ContactTracker::SendCollision(Collider* self, const Collision& collision, bool enter) {
    Ref<Collider> otherRef(collision.collider);
    ForEachReceiver(self, [&](Component* c) {
        if (enter) c->OnCollisionEnter(collision);
        else c->OnCollisionExit(collision);
        return static_cast<bool>(otherRef);
    });
}

}  // namespace engine::physics_internal
