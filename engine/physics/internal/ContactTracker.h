// Turns Bullet's contact manifolds into enter and exit calls, once each per pair of
// colliders. A pair begins in the step whose manifolds first show it (a trigger pair only
// once the shapes really overlap) and ends in the step that no longer shows it, or at once
// when one side leaves the world. Pairs between sleeping sides are kept as they are.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/internal/Entries.h"

namespace engine::physics_internal {

class WorldImpl;

class ContactTracker {
public:
    explicit ContactTracker(WorldImpl& world) : world_(world) { pairs_.reserve(1024); }

    // After a step: which pairs began and ended.
    void Gather(btCollisionDispatcher& dispatcher);
    // Makes the calls Gather queued. Hooks may change the world meanwhile.
    void Deliver();

    struct ExitCall {
        Ref<Collider> a, b;
        bool trigger = false;
    };
    // Ends every pair of `e` (the collider is leaving); the calls to make once it has left.
    std::vector<ExitCall> TakePairsOf(ColliderEntry* e);
    static void MakeExitCalls(const std::vector<ExitCall>& calls);

    std::size_t pairCount() const { return pairs_.size(); }

private:
    struct Key {
        ColliderEntry* a;
        ColliderEntry* b;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            auto x = reinterpret_cast<std::uintptr_t>(k.a), y = reinterpret_cast<std::uintptr_t>(k.b);
            return std::hash<std::uintptr_t>()(x * 0x9E3779B97F4A7C15ull ^ (y >> 4));
        }
    };
    enum class State { Entering, Active, Exiting };
    struct Pair {
        std::uint64_t serial = 0;
        std::uint32_t seen = 0;
        State state = State::Entering;
        bool trigger = false;
        std::vector<ContactPoint> contacts;  // seen from `a`; kept only until the enter call
        Vector3 impulseOnA;
        Vector3 velocityBMinusA;
    };
    struct Event {
        Key key;
        std::uint64_t serial;
        bool enter;
    };

    void Note(const btPersistentManifold& m, std::uint32_t stamp);
    bool Sleeping(const ColliderEntry* e) const;
    void Erase(std::unordered_map<Key, Pair, KeyHash>::iterator it);
    static void SendTrigger(Collider* self, Collider* other, bool enter);
    static void SendCollision(Collider* self, const Collision& c, bool enter);
    static Collision MakeCollision(Collider* other);

    WorldImpl& world_;
    std::unordered_map<Key, Pair, KeyHash> pairs_;
    std::vector<Event> events_;
    std::uint32_t stamp_ = 0;
    std::uint64_t nextSerial_ = 0;
};

}  // namespace engine::physics_internal
