/*
 * Builds game objects, attaches their components and looks objects up in the current world. An
 * object owns its components, while the world is told of changes only once the object is attached
 * and not destroyed, so a tree under construction stays quiet. Copying is passed on to
 * CloneObject.
 */
#include "engine/core/GameObject.h"

#include "engine/core/DataLoader.h"
#include "engine/core/World.h"

namespace engine {

// The Transform is wired by hand because AttachComponent copies transform_, which is still null at
// this point. It becomes the first component and refers to itself as its own transform.
GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world) {
    auto* t = new Transform();
    t->gameObject_ = this;
    t->transform_ = t;
    transform_ = t;
    components_.emplace_back(t);
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    World* w = World::Current();
    if (!w) return nullptr;
    return w->CreateGameObject(std::move(name), parent);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Before attachment only the flag is recorded.
    if (attached_ && !destroyed_) world_->SyncLifecycle(this);
}

void GameObject::AttachComponent(Component* c) {
    // Both back pointers are set before the world sees the component, since its GetComponent
    // helpers dereference gameObject_ unchecked.
    c->gameObject_ = this;
    c->transform_ = transform_;
    components_.emplace_back(c);
    if (attached_ && !destroyed_) world_->SyncComponent(c);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    // A type without a factory, such as an abstract one, yields null.
    if (!type.create) return nullptr;
    Component* c = type.create();
    AttachComponent(c);
    return c;
}

namespace {
// Requires a current world, which Find has already checked. The callback cannot stop the walk, so
// the test of found keeps the first match.
GameObject* FindByName(std::string_view name) {
    GameObject* found = nullptr;
    World::Current()->ForEachObject([&](GameObject* o) {
        if (!found && o->activeInHierarchy() && o->name == name) found = o;
    });
    return found;
}
}  // namespace

GameObject* GameObject::Find(std::string_view path) {
    World* w = World::Current();
    if (!w) return nullptr;
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    if (slash == std::string_view::npos) return FindByName(path);
    std::string_view first = path.substr(0, slash);
    // Roots may share a name, so a root lacking the rest of the path does not end the search. For
    // "A/B/C", the root must be "A" and "B/C" is resolved below it.
    for (GameObject* root : w->RootObjects()) {
        if (root->name != first || !root->activeInHierarchy()) continue;
        Transform* t = root->transform()->Find(path.substr(slash + 1));
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    if (World* w = World::Current())
        w->ForEachObject([&](GameObject* o) {
            if (!found && o->activeInHierarchy() && o->tag == tag) found = o;
        });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    if (World* w = World::Current())
        w->ForEachObject([&](GameObject* o) {
            if (o->activeInHierarchy() && o->tag == tag) out.push_back(o);
        });
    return out;
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    // Null position and rotation mean that no placement is given; the copy goes to the original's
    // world, not the current one.
    return CloneObject(original->world(), original, nullptr, nullptr, parent);
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    if (!original) return nullptr;
    return CloneObject(original->world(), original, &position, &rotation, parent);
}

}  // namespace engine
