// A piece of behaviour or data on a game object. Hooks are called by the world in the
// order of one frame; each comment says when.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

class Component : public Object {
public:
    using Super = void;
    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetTypeInfo() const = 0;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const { return transform_; }
    World& world() const;

    // The object is active in the hierarchy and, for behaviours, the behaviour is enabled.
    bool isActiveAndEnabled() const { return lifecycleEnabled_; }
    bool isDestroyed() const { return destroyed_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    bool CompareTag(std::string_view tag) const;

    // Once, when the component is created on an active object, or when its object first becomes active.
    virtual void Awake() {}
    // Each time the component becomes active and enabled; right after Awake the first time.
    virtual void OnEnable() {}
    // Once, before the component's first FixedUpdate or Update.
    virtual void Start() {}
    // Each fixed step (50 Hz by default), before the physics step; input and network are read.
    virtual void FixedUpdate() {}
    // Each frame, after the fixed steps.
    virtual void Update() {}
    // Each frame, after every Update, the routines and the delayed calls.
    virtual void LateUpdate() {}
    // Each time the component stops being active and enabled, and before OnDestroy.
    virtual void OnDisable() {}
    // When the component or its object is destroyed (only if Awake ran).
    virtual void OnDestroy() {}
    // Physics contacts, after the physics step that found them.
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}

protected:
    // Behaviours override: whether the component itself is switched on.
    virtual bool SelfEnabled() const { return true; }
    // Behaviours stop their routines when their object is deactivated.
    virtual void OnLifecycleDeactivated() {}
    virtual void OnLifecycleDestroyed() {}

private:
    friend class World;
    friend class GameObject;
    friend class Behaviour;

    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool lifecycleEnabled_ = false;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    std::int32_t hookSlots_[3] = {-1, -1, -1};  // positions in the world's update lists
};

}  // namespace engine
