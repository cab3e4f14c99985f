// An object in the world: name, tag, layer, active flag, one Transform and its components.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

namespace engine {

class World;

class GameObject final : public Object {
public:
    // A new active, empty object at the origin in the current world.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";

    World& world() const { return *world_; }
    Transform* transform() const { return transform_; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool isDestroyed() const { return destroyed_; }
    // Marked to survive scene loads.
    bool persistent() const { return persistent_; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        T* c = new T(std::forward<A>(args)...);
        AttachComponent(c);
        return c;
    }
    // Creates a component by its reflected type; null for abstract types.
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    // This object first, then its children depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (Transform* child : transform_->children())
            child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then its parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->transform_->parent() ? o->transform_->parent()->gameObject() : nullptr)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Lookups in the current world. Find takes a name or a path "Root/Child" and sees active objects only.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class World;
    friend class Transform;
    friend class ObjectFactory;
    friend void DontDestroyOnLoad(GameObject*);
    explicit GameObject(World& world, std::string name);
    void AttachComponent(Component* c);

    World* world_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the object enters the world
    bool attached_ = false;           // false while a scene or template is still being built
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    bool persistent_ = false;
    std::size_t worldIndex_ = 0;
};

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return gameObject_->GetComponentInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return gameObject_->GetComponentsInChildren<T>(inc);
}

// Destroys at the end of the frame: OnDisable, then OnDestroy, for the object and its children.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Destroys at once. Not from inside a hook of the object being destroyed.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
// Keeps a root object (or the root of the given object) across scene loads.
void DontDestroyOnLoad(GameObject* object);

// A copy of an object and its children with every reflected field; references inside the
// copied tree point into the copy. The copy's name gets "(Clone)" added.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

// Every active and enabled component of type T in the current world.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false);

}  // namespace engine

#include "engine/core/World.h"

namespace engine {
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    World::Current()->ForEachObject([&](GameObject* o) {
        if (!includeInactive && !o->activeInHierarchy()) return;
        for (auto& c : o->components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed() && (includeInactive || c->isActiveAndEnabled()))
                out.push_back(t);
    });
    return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}
}  // namespace engine
