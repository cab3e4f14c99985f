/*
 * Reuses copies of a GameObject instead of building and destroying them each time. Every world has
 * its own PoolState, with one Pool per original, found by the original's address or through a
 * template name that is instantiated once and remembered. Spawn takes a parked copy or builds one,
 * and Recycle parks it again under an inactive container object. A PoolMember on each copy carries
 * the pool's id and a spawned flag, which must agree with the pool's two lists. Scenes can destroy
 * any of these objects, so most entry points call Prune before they use the lists.
 */
#include "engine/platform/pool/ObjectPool.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/WorldLocal.h"
#include "engine/platform/pool/PoolMember.h"

namespace engine {

ENGINE_REGISTER(PoolMember) {}

namespace {

// A copy belongs in one list at a time: Spawn moves it from pooled to spawned, and Park moves it
// back.
struct Pool {
    std::uint64_t id = 0;
    Ref<GameObject> original;
    std::vector<Ref<GameObject>> pooled;   // inactive, ready for reuse
    std::vector<Ref<GameObject>> spawned;  // handed out
};

struct PoolState {
    // Held by pointer so that a Pool& stays valid when the vector grows, for example when a hook
    // run during Spawn creates another pool.
    std::vector<std::unique_ptr<Pool>> pools;
    std::map<std::string, Ref<GameObject>, std::less<>> templateOriginals;
    Ref<GameObject> container;  // parent of the pooled instances; goes with the scene
    // Ids start at 1 and are not reused, so a copy that outlives its pool cannot match a newer
    // one; IsSpawned treats 0 as no pool.
    std::uint64_t lastId = 0;
};

WorldLocal<std::shared_ptr<PoolState>> state{};

PoolState& State() {
    auto& s = state.get();
    if (!s) s = std::make_shared<PoolState>();
    return *s;
}

// Pools whose original went with its scene are dropped along with their instances' records.
void Prune(PoolState& s) {
    // Copies of a dropped pool are not destroyed here. One still in use is destroyed when it is
    // passed to Recycle.
    std::erase_if(s.pools, [](const std::unique_ptr<Pool>& p) { return !p->original; });
    for (auto& p : s.pools) {
        std::erase_if(p->pooled, [](const Ref<GameObject>& r) { return !r || r->isDestroyed(); });
        std::erase_if(p->spawned, [](const Ref<GameObject>& r) { return !r || r->isDestroyed(); });
    }
}

Transform* Container(PoolState& s) {
    // The container can go with its scene, so it is checked on each use and made again when
    // needed.
    if (!s.container || s.container->isDestroyed()) {
        GameObject* c = GameObject::Create("[ObjectPool]");
        c->SetActive(false);  // pooled instances stay inactive in the hierarchy too
        s.container = c;
    }
    return s.container->transform();
}

Pool* FindPool(PoolState& s, const GameObject* original) {
    for (auto& p : s.pools)
        if (p->original.get() == original) return p.get();
    return nullptr;
}

// Prunes before the lookup, so the pool it returns lists no destroyed copies.
Pool& GetPool(PoolState& s, GameObject* original) {
    Prune(s);
    if (Pool* p = FindPool(s, original)) return *p;
    auto p = std::make_unique<Pool>();
    p->id = ++s.lastId;
    p->original = original;
    s.pools.push_back(std::move(p));
    return *s.pools.back();
}

PoolMember* MemberOf(const GameObject* o) { return o ? o->GetComponent<PoolMember>() : nullptr; }

// pos and rot go together: with pos null, rot is not read. The copy is in neither list yet; the
// caller has to add it.
GameObject* NewInstance(PoolState& s, Pool& pool, Transform* parent, const Vector3* pos, const Quaternion* rot) {
    GameObject* o = pos ? Instantiate(pool.original.get(), *pos, *rot, parent) : Instantiate(pool.original.get(), parent);
    if (!o) return nullptr;
    o->name = pool.original->name;
    PoolMember* m = o->AddComponent<PoolMember>();
    m->poolId = pool.id;
    return o;
}

// Covers the whole subtree, since behaviours on child objects can have routines and invokes of
// their own.
void CancelPending(GameObject* o) {
    for (auto& c : o->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            b->StopAllRoutines();
            b->CancelInvoke();
        }
    for (Transform* child : o->transform()->children()) CancelPending(child->gameObject());
}

void Park(PoolState& s, Pool& pool, GameObject* o) {
    CancelPending(o);
    o->SetActive(false);
    CancelPending(o);  // OnDisable hooks may have started new ones
    o->transform()->SetParent(Container(s), false);
    // Clearing the flag makes a second Recycle of the same object return early. Otherwise it would
    // enter pooled twice and be handed to two callers.
    if (PoolMember* m = MemberOf(o)) m->spawned = false;
    std::erase_if(pool.spawned, [o](const Ref<GameObject>& r) { return r.get() == o; });
    pool.pooled.emplace_back(o);
}

// size is a target for parked copies, not a number to add: with 3 parked, a size of 5 builds 2 and
// a size of 2 builds none. Copies handed out do not count.
void TopUp(PoolState& s, Pool& pool, int size) {
    while (static_cast<int>(pool.pooled.size()) < size) {
        // Built inside the inactive container, so no hook of the copy runs yet.
        GameObject* o = NewInstance(s, pool, Container(s), nullptr, nullptr);
        // Without this return a failing original would keep the loop running forever, as the list
        // would not grow.
        if (!o) return;
        pool.pooled.emplace_back(o);
    }
}

GameObject* TemplateOriginal(PoolState& s, std::string_view name) {
    // An entry whose object is gone counts as missing, and the template is instantiated again
    // under the same name.
    if (auto it = s.templateOriginals.find(name); it != s.templateOriginals.end() && it->second) return it->second.get();
    GameObject* o = Templates::Instantiate(name, Container(s));
    if (!o) return nullptr;
    // Pools are found by the original's address, so the same object must come back for a name; a
    // new one per call would start a new pool each time.
    s.templateOriginals[std::string(name)] = o;
    return o;
}

}  // namespace

namespace ObjectPool {

void CreatePool(GameObject* original, int initialSize) {
    if (!original) return;
    PoolState& s = State();
    TopUp(s, GetPool(s, original), initialSize);
}

bool CreatePool(std::string_view templateName, int initialSize) {
    PoolState& s = State();
    GameObject* original = TemplateOriginal(s, templateName);
    if (!original) return false;
    TopUp(s, GetPool(s, original), initialSize);
    return true;
}

GameObject* Spawn(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    if (!original || original->isDestroyed()) return nullptr;
    PoolState& s = State();
    Pool& pool = GetPool(s, original);
    GameObject* o = nullptr;
    // Takes the copy parked last and skips empty references; if none is left, a new copy is built
    // below.
    while (!pool.pooled.empty() && !o) {
        o = pool.pooled.back().get();
        pool.pooled.pop_back();
    }
    if (o) {
        o->transform()->SetParent(parent, false);
        o->transform()->SetPositionAndRotation(position, rotation);
        o->SetActive(true);  // placed first, so OnEnable sees the pose
    } else {
        o = NewInstance(s, pool, parent, &position, &rotation);
        if (!o) return nullptr;
        o->transform()->SetPositionAndRotation(position, rotation);
        // Also done for a new copy, so that one made from an inactive original comes out active
        // like a reused one.
        o->SetActive(true);
    }
    // The template's own scale under the parent, for a new copy as for one back from an earlier
    // parent (which would otherwise keep whatever scale that one left it).
    o->transform()->SetLocalScale(original->transform()->localScale());
    // Flag and list change together: Recycle relies on the flag, RecycleAll and CountSpawned on
    // the list.
    if (PoolMember* m = MemberOf(o)) m->spawned = true;
    pool.spawned.emplace_back(o);
    return o;
}

GameObject* Spawn(std::string_view templateName, Vector3 position, Quaternion rotation, Transform* parent) {
    PoolState& s = State();
    GameObject* original = TemplateOriginal(s, templateName);
    return original ? Spawn(original, position, rotation, parent) : nullptr;
}

void Recycle(GameObject* instance) {
    if (!instance || instance->isDestroyed()) return;
    PoolState& s = State();
    Prune(s);
    PoolMember* m = MemberOf(instance);
    Pool* pool = nullptr;
    if (m)
        for (auto& p : s.pools)
            if (p->id == m->poolId) pool = p.get();
    // An object that never came from a pool, or whose pool was dropped with its original, has
    // nowhere to return to. Past this point m is not null, since a pool is only found through it.
    if (!pool) {
        Destroy(instance);
        return;
    }
    if (!m->spawned) return;  // already back in its pool
    Park(s, *pool, instance);
}

void RecycleAll(GameObject* original) {
    PoolState& s = State();
    Prune(s);
    Pool* pool = FindPool(s, original);
    if (!pool) return;
    // Works on a copy, because Park removes entries from pool->spawned while the loop runs.
    std::vector<Ref<GameObject>> out = pool->spawned;
    for (auto& r : out)
        if (r) Park(s, *pool, r.get());
}

// Reads only the object's own PoolMember, so it needs neither the world's pools nor a Prune.
bool IsSpawned(const GameObject* instance) {
    const PoolMember* m = MemberOf(instance);
    return m && m->spawned && m->poolId != 0;
}

int CountPooled(GameObject* original) {
    PoolState& s = State();
    // Pruned first, so copies destroyed along with a scene are not counted.
    Prune(s);
    Pool* p = FindPool(s, original);
    return p ? static_cast<int>(p->pooled.size()) : 0;
}

int CountSpawned(GameObject* original) {
    PoolState& s = State();
    Prune(s);
    Pool* p = FindPool(s, original);
    return p ? static_cast<int>(p->spawned.size()) : 0;
}

}  // namespace ObjectPool
}  // namespace engine
