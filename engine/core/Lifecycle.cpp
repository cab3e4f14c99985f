// Bringing components to the state their object and flags ask for, and tearing them down.
#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// Moves one component towards the state its object and flags ask for: Awake at most once, then
// OnEnable or OnDisable if lifecycleEnabled_ disagrees. Each flag is set before its hook runs, so
// a hook that leads back here finds the step already taken and does not repeat it.
void World::SyncComponent(Component* c) {
    GameObject* o = c->gameObject_;
    if (!o->attached_ || c->destroyed_ || o->destroyed_) return;
    if (o->activeInHierarchy_ && !c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (c->destroyed_ || o->destroyed_) return;
    }
    // Worked out only after Awake, because Awake may have deactivated the object or disabled the
    // component.
    const bool should = o->activeInHierarchy_ && !o->destroyed_ && c->SelfEnabled();
    if (should && !c->lifecycleEnabled_) {
        c->lifecycleEnabled_ = true;
        c->OnEnable();
        if (!c->lifecycleEnabled_ || c->destroyed_) return;  // OnEnable switched it off again
        // A component that has already started is registered again at once; otherwise it waits in
        // pendingStarts_. startQueued_ stops a second entry when it is switched off and on again
        // before its start.
        if (c->started_) {
            Register(c);
        } else if (!c->startQueued_) {
            c->startQueued_ = true;
            pendingStarts_.push_back(c);
        }
    } else if (!should && c->lifecycleEnabled_) {
        c->lifecycleEnabled_ = false;
        Unregister(c);
        c->OnDisable();
    }
}

// Parents come before their children in the list. SyncLifecycle needs that order, and DestroyNow
// walks it backwards to release children first.
void World::CollectSubtree(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (Transform* child : o->transform_->children()) CollectSubtree(child->gameObject(), out);
}

void World::SyncLifecycle(GameObject* root) {
    // First every flag of the subtree, so that hooks already see the whole new state.
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    std::vector<std::pair<Ref<GameObject>, bool>> changed;  // object, was active
    // A child reads its parent's flag after this loop has updated it. If the root is switched off,
    // a child with activeSelf_ still true gets parentActive false, so now is false and was is
    // true.
    for (GameObject* o : subtree) {
        Transform* p = o->transform_->parent();
        const bool parentActive = p ? p->gameObject()->activeInHierarchy_ : true;
        const bool now = o->attached_ && !o->destroyed_ && o->activeSelf_ && parentActive;
        const bool was = o->activeInHierarchy_;
        o->activeInHierarchy_ = now;
        // Held as a Ref because a hook run for an earlier object may destroy this one, which then
        // reads as null below.
        changed.emplace_back(o, was);
    }
    for (auto& [ref, was] : changed) {
        GameObject* o = ref.get();
        if (!o) continue;
        // Indexed, with the size read on each pass, because a hook may add components and so
        // invalidate iterators.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            SyncComponent(o->components_[i].get());
            if (o->destroyed_) break;
        }
        // The flag is read again here, so an object that a hook has reactivated in the meantime is
        // not told it was deactivated.
        if (was && !o->activeInHierarchy_)
            for (std::size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->OnLifecycleDeactivated();
    }
}

void World::QueueDestroy(GameObject* o) {
    if (!o || o->destroyed_ || o->destroyQueued_) return;
    // Marks the object as waiting, so repeated requests before ApplyDestructions add a single
    // entry.
    o->destroyQueued_ = true;
    destroyQueue_.emplace_back(o);
}

void World::QueueDestroy(Component* c) {
    if (!c || c->destroyed_ || c->destroyQueued_) return;
    c->destroyQueued_ = true;
    componentDestroyQueue_.emplace_back(c);
}

// Destroys the object and its whole subtree before returning: mark, disable, run destroy hooks,
// detach, then release.
void World::DestroyNow(GameObject* root) {
    if (!root || root->destroyed_) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    // Everything is marked before the first hook runs, so SyncComponent ignores these objects and
    // a nested DestroyNow on one of them returns at once.
    for (GameObject* o : subtree) o->destroyed_ = true;
    std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());

    // OnDisable for all, then OnDestroy for all: a destroy hook still finds its neighbours.
    for (auto& ref : refs) {
        GameObject* o = ref.get();
        if (!o) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->lifecycleEnabled_) {
                c->lifecycleEnabled_ = false;
                Unregister(c);
                c->OnDisable();
            }
            // Called whether or not the component was enabled, unlike OnDisable.
            c->OnLifecycleDestroyed();
        }
        o->activeInHierarchy_ = false;
    }
    for (auto& ref : refs) {
        GameObject* o = ref.get();
        if (!o) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // A component that never had Awake gets no OnDestroy either.
            if (c->awoken_ && !c->destroyed_) c->OnDestroy();
            c->destroyed_ = true;
        }
    }
    // Only the root is unlinked, since the other links stay inside the subtree. Doing it after the
    // hooks lets them still reach the parent.
    if (Transform* p = root->transform_->parent()) p->RemoveChild(root->transform_);
    root->transform_->parent_ = nullptr;
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* o = *it;
        for (auto& c : o->components_) {
            // Nulled rather than erased, so the other entries keep their positions. Whoever walks
            // pendingStarts_ has to expect null.
            if (c->startQueued_) std::replace(pendingStarts_.begin(), pendingStarts_.end(), c.get(), static_cast<Component*>(nullptr));
            c->ReleaseAnchor();
        }
        o->ReleaseAnchor();
        std::size_t idx = o->worldIndex_;
        // The slot is checked before it is emptied, so liveObjects_ drops once per object. The
        // hole stays until ApplyDestructions compacts the list.
        if (idx < objects_.size() && objects_[idx].get() == o) {
            objects_[idx].reset();
            --liveObjects_;
        }
    }
}

void World::DestroyNow(Component* c) {
    if (!c || c->destroyed_) return;
    GameObject* o = c->gameObject_;
    // Other code here follows transform_ without a null check, so a Transform goes only together
    // with its object.
    if (c == o->transform_) {
        Log::Error("a Transform cannot be destroyed on its own (", o->name, ")");
        return;
    }
    if (c->lifecycleEnabled_) {
        c->lifecycleEnabled_ = false;
        Unregister(c);
        c->OnDisable();
    }
    c->OnLifecycleDestroyed();
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
    if (c->startQueued_) std::replace(pendingStarts_.begin(), pendingStarts_.end(), c, static_cast<Component*>(nullptr));
    c->ReleaseAnchor();
    auto& list = o->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
            // Comes last, because it drops the list's hold on the component and c must not be used
            // afterwards.
            list.erase(it);
            break;
        }
}

void World::ApplyDestructions() {
    // Destroy hooks may destroy more; those go in the same frame.
    for (int round = 0; round < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
        // Taken into a local so that hooks can queue more without disturbing this loop; those
        // entries wait for the next round. After 16 rounds the rest stays queued for the next
        // call, so hooks that keep destroying cannot hang the frame.
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : objects)
            if (GameObject* o = ref.get()) DestroyNow(o);
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& ref : comps)
            if (Component* c = ref.get()) DestroyNow(c);
    }
    // Compacts once more than half the slots are empty: 100 slots with 49 live are packed, with 50
    // they are not. The order is kept, and worldIndex_ is rewritten because DestroyNow finds the
    // slot through it.
    if (objects_.size() > 64 && liveObjects_ < objects_.size() / 2) {
        std::size_t out = 0;
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            if (!objects_[i]) continue;
            objects_[out] = std::move(objects_[i]);
            objects_[out]->worldIndex_ = out;
            ++out;
        }
        objects_.resize(out);
    }
}

void World::DestroyAll() {
    for (GameObject* root : RootObjects()) DestroyNow(root);
    objects_.clear();
    liveObjects_ = 0;
}

// Only queues the object, which stays usable until ApplyDestructions runs. DestroyImmediate runs
// the hooks before it returns.
void Destroy(GameObject* object) {
    if (object) object->world().QueueDestroy(object);
}
void Destroy(Component* component) {
    if (component) component->world().QueueDestroy(component);
}
void DestroyImmediate(GameObject* object) {
    if (object) object->world().DestroyNow(object);
}
void DestroyImmediate(Component* component) {
    if (component) component->world().DestroyNow(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Transform* root = object->transform()->root();
    // The mark goes on the topmost ancestor, so passing a child marks the root of its tree and not
    // the child itself.
    root->gameObject()->persistent_ = true;
}

}  // namespace engine
