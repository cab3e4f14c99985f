// Base of everything that lives in a world and can be destroyed: game objects and
// components. Weak references (`Ref<T>`) and owner-tied subscriptions watch its anchor.
#pragma once
#include <memory>

namespace engine {

class Object;

// Shared by an object and every weak reference to it; cleared when the object goes.
struct ObjectAnchor {
    Object* object = nullptr;
};

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // The anchor is made on first use, so objects nobody watches pay nothing.
    const std::shared_ptr<ObjectAnchor>& anchor();

protected:
    // Called once the object is being torn down: references to it read as null from now on.
    void ReleaseAnchor();

private:
    std::shared_ptr<ObjectAnchor> anchor_;
};

// Weak reference that reads as null once its object is destroyed.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(Object* o) { Set(o); }
    Object* GetObject() const { return anchor_ ? anchor_->object : nullptr; }
    void Set(Object* o) { anchor_ = o ? o->anchor() : nullptr; }
    bool operator==(const RefBase& o) const { return GetObject() == o.GetObject(); }

private:
    std::shared_ptr<ObjectAnchor> anchor_;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* o) : RefBase(ToObject(o)) {}
    Ref& operator=(T* o) {
        Set(ToObject(o));
        return *this;
    }
    T* get() const { return FromObject(GetObject()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    static Object* ToObject(T* o) { return o; }
    static T* FromObject(Object* o) { return o ? static_cast<T*>(o) : nullptr; }
};

}  // namespace engine
