// Components and records declare their configurable fields and callable methods once;
// the list drives scene and template loading, copies on instantiate and debug dumps.
//
//   class Spinner : public Behaviour {
//       ENGINE_COMPONENT(Spinner, Behaviour)
//       float speed = 90;
//       void Clear();
//   };
//   ENGINE_REGISTER(Spinner) {            // in Spinner.cpp
//       t.Field("speed", &Spinner::speed).Range(-720, 720);
//       t.Method("Clear", &Spinner::Clear);
//   }
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class Component;
class GameObject;

// A template named in data; checked to exist when the data loads.
struct TemplateRef {
    std::string name;
    bool operator==(const TemplateRef&) const = default;
    bool empty() const { return name.empty(); }
};
// An asset file named by its path under assets/; checked to exist when the data loads.
struct AssetRef {
    std::string id;
    bool operator==(const AssetRef&) const = default;
    bool empty() const { return id.empty(); }
};

enum class FieldKind {
    Bool, Int, Float, Double, String, Vector2, Vector3, Quaternion, Color, Enum,
    ObjectRef, ComponentRef, TemplateRef, AssetRef, Struct
};

struct TypeInfo;

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    // With isList set, kind describes the element and not the vector: a std::vector<float> member
    // has kind Float and isList true.
    bool isList = false;
    // Component type of a ComponentRef, record type of a Struct; looked up late so that a type
    // may refer to itself.
    const TypeInfo* (*refTypeOf)() = nullptr;
    const TypeInfo* refType() const { return refTypeOf ? refTypeOf() : nullptr; }
    std::vector<std::pair<std::string, int>> enumNames;
    // Width in bytes of the enum's storage: 1, 2 or 4. Code that reads or writes through access
    // must use this width, or writing a one-byte enum would overwrite its neighbours.
    int enumSize = 4;
    bool hasRange = false;
    double minValue = -std::numeric_limits<double>::infinity();
    double maxValue = std::numeric_limits<double>::infinity();

    std::function<void*(void*)> access;  // owner (Component* for components) -> field storage
    // Assigns the whole member, for a list the whole vector. Both pointers must be storage of this
    // same field, since the types are not checked.
    void (*copy)(void* dst, const void* src) = nullptr;
    // The three list functions stay null unless isList is set. listAt does no bounds check, and
    // its pointer dies when a resize reallocates the list.
    std::size_t (*listSize)(const void*) = nullptr;
    void (*listResize)(void*, std::size_t) = nullptr;
    void* (*listAt)(void*, std::size_t) = nullptr;

    // Loaded numbers outside [lo, hi] are refused.
    FieldInfo& Range(double lo, double hi) {
        hasRange = true;
        minValue = lo;
        maxValue = hi;
        return *this;
    }
};

using MethodArg = std::variant<std::monostate, int, float, std::string>;

struct MethodInfo {
    std::string name;
    std::function<void(Component*, const MethodArg&)> call;
};

namespace hooks {
// Bits of TypeInfo::hooks: a type that overrides Update and FixedUpdate has 1 | 4 = 5.
inline constexpr std::uint32_t Update = 1u << 0;
inline constexpr std::uint32_t LateUpdate = 1u << 1;
inline constexpr std::uint32_t FixedUpdate = 1u << 2;
}  // namespace hooks

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    bool isComponent = false;
    // Also null for records and for components without a default constructor.
    Component* (*create)() = nullptr;  // null for abstract types
    std::vector<FieldInfo> fields;     // own fields; see ForEachField for inherited ones
    std::vector<MethodInfo> methods;
    std::uint32_t hooks = 0;

    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
    bool IsA(const TypeInfo& other) const;
    // Base fields first, as they appear in data.
    template <class F>
    void ForEachField(F&& f) const {
        // f is passed on as an lvalue, so one callable sees the entire chain: for C derived from B
        // derived from A it gets A's fields, then B's, then C's, each group in order of
        // registration.
        if (base) base->ForEachField(f);
        for (const FieldInfo& fi : fields) f(fi);
    }
};

namespace TypeRegistry {
const TypeInfo* Find(std::string_view name);
void Add(TypeInfo* info);
std::vector<const TypeInfo*> All();
}  // namespace TypeRegistry

// Names for enum values in data; specialise with ENGINE_ENUM_NAMES.
template <class E>
struct EnumNames {
    static std::vector<std::pair<std::string, int>> get() { return {}; }
};

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Elem = T; };
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> concept HasStaticType = requires { T::StaticType(); };

// Fills kind, and the extra data that enums and references need, by picking one branch at compile
// time. E is the member type or, for a list, its element type. Types must match exactly, so an
// unsigned int, a 64-bit integer or a vector inside a vector reaches the last branch and stops the
// build.
template <class E>
void DescribeElement(FieldInfo& f) {
    if constexpr (std::is_same_v<E, bool>) f.kind = FieldKind::Bool;
    else if constexpr (std::is_same_v<E, int>) f.kind = FieldKind::Int;
    else if constexpr (std::is_same_v<E, float>) f.kind = FieldKind::Float;
    else if constexpr (std::is_same_v<E, double>) f.kind = FieldKind::Double;
    else if constexpr (std::is_same_v<E, std::string>) f.kind = FieldKind::String;
    else if constexpr (std::is_same_v<E, engine::Vector2>) f.kind = FieldKind::Vector2;
    else if constexpr (std::is_same_v<E, engine::Vector3>) f.kind = FieldKind::Vector3;
    else if constexpr (std::is_same_v<E, engine::Quaternion>) f.kind = FieldKind::Quaternion;
    else if constexpr (std::is_same_v<E, engine::Color>) f.kind = FieldKind::Color;
    else if constexpr (std::is_same_v<E, engine::TemplateRef>) f.kind = FieldKind::TemplateRef;
    else if constexpr (std::is_same_v<E, engine::AssetRef>) f.kind = FieldKind::AssetRef;
    else if constexpr (std::is_enum_v<E>) {
        static_assert(sizeof(E) == 1 || sizeof(E) == 2 || sizeof(E) == 4, "enum fields are 8, 16 or 32 bits");
        f.kind = FieldKind::Enum;
        f.enumSize = static_cast<int>(sizeof(E));
        f.enumNames = EnumNames<E>::get();
    } else if constexpr (IsRef<E>::value) {
        using Target = typename IsRef<E>::Target;
        if constexpr (std::is_same_v<Target, GameObject>) f.kind = FieldKind::ObjectRef;
        else {
            f.kind = FieldKind::ComponentRef;
            // Only a function is stored. Calling StaticType() here would re-enter the
            // initialisation of its static when a type refers to itself, which C++ leaves
            // undefined.
            f.refTypeOf = [] { return &Target::StaticType(); };
        }
    } else if constexpr (HasStaticType<E>) {
        f.kind = FieldKind::Struct;
        f.refTypeOf = [] { return &E::StaticType(); };
    } else {
        static_assert(sizeof(E) == 0, "this field type cannot be reflected");
    }
}

// Turns the erased owner back into C*. A component has to go through Component*, the type it had
// when it became void*, so that static_cast can adjust the address if Component does not sit at
// the start of C. A record comes directly as its own C*.
template <class C>
void* OwnerCast(void* owner) {
    if constexpr (std::is_base_of_v<Component, C>) return static_cast<C*>(static_cast<Component*>(owner));
    else return static_cast<C*>(owner);
}
}  // namespace detail

// Builds the TypeInfo of T; handed to the describe function of ENGINE_REGISTER.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Records a member under its data name. The knowledge of M goes into lambdas compiled for it,
    // so users of FieldInfo handle only void*. The returned reference points into the fields
    // vector, so chain Range on it at once: the next Field call may move the entries.
    template <class M>
    FieldInfo& Field(const char* name, M T::*member) {
        FieldInfo f;
        f.name = name;
        f.access = [member](void* owner) -> void* { return &(static_cast<T*>(detail::OwnerCast<T>(owner))->*member); };
        f.copy = [](void* dst, const void* src) { *static_cast<M*>(dst) = *static_cast<const M*>(src); };
        if constexpr (detail::IsVector<M>::value) {
            using E = typename detail::IsVector<M>::Elem;
            f.isList = true;
            detail::DescribeElement<E>(f);
            f.listSize = [](const void* v) { return static_cast<const M*>(v)->size(); };
            f.listResize = [](void* v, std::size_t n) { static_cast<M*>(v)->resize(n); };
            // Taking the address needs real elements, so std::vector<bool>, whose operator[]
            // returns a proxy, cannot be a field.
            f.listAt = [](void* v, std::size_t i) -> void* { return &(*static_cast<M*>(v))[i]; };
        } else {
            detail::DescribeElement<M>(f);
        }
        info_.fields.push_back(std::move(f));
        return info_.fields.back();
    }

    // The four overloads fix the accepted signatures: void, non-const, with no parameter or one
    // int, float or const std::string&. Each is wrapped into a callable of the same shape; this
    // one ignores the argument.
    TypeBuilder& Method(const char* name, void (T::*m)()) {
        return AddMethod(name, [m](Component* c, const MethodArg&) { (Self(c)->*m)(); });
    }
    TypeBuilder& Method(const char* name, void (T::*m)(int)) {
        return AddMethod(name, [m](Component* c, const MethodArg& a) { (Self(c)->*m)(AsInt(a)); });
    }
    TypeBuilder& Method(const char* name, void (T::*m)(float)) {
        return AddMethod(name, [m](Component* c, const MethodArg& a) { (Self(c)->*m)(AsFloat(a)); });
    }
    TypeBuilder& Method(const char* name, void (T::*m)(const std::string&)) {
        return AddMethod(name, [m](Component* c, const MethodArg& a) { (Self(c)->*m)(AsString(a)); });
    }

private:
    // Unchecked downcast: the caller must pass a component whose type is T or derives from it,
    // which holds when the method was found through that component's own TypeInfo.
    static T* Self(Component* c) { return static_cast<T*>(c); }
    // In these conversions a number of the other kind is cast, and anything else becomes 0 or an
    // empty string; text is not parsed. AsInt drops the fraction, so 2.7f gives 2 and -2.7f gives
    // -2.
    static int AsInt(const MethodArg& a) {
        if (auto* i = std::get_if<int>(&a)) return *i;
        if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
        return 0;
    }
    static float AsFloat(const MethodArg& a) {
        if (auto* f = std::get_if<float>(&a)) return *f;
        if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
        return 0.0f;
    }
    static std::string AsString(const MethodArg& a) {
        if (auto* s = std::get_if<std::string>(&a)) return *s;
        return {};
    }
    TypeBuilder& AddMethod(const char* name, std::function<void(Component*, const MethodArg&)> fn) {
        info_.methods.push_back(MethodInfo{name, std::move(fn)});
        return *this;
    }
    TypeInfo& info_;
};

namespace detail {
// Dependent on C so that Component need only be complete where a type registers.
template <class T, class C = Component>
std::uint32_t HookMask() {
    // The type of &T::Update names the class that declares Update. Without an override between C
    // and T both sides name C and the bit stays clear; an override, even an empty one, changes the
    // first type and sets it. The address is taken by name, so an override must be accessible here
    // and not overloaded.
    std::uint32_t mask = 0;
    if constexpr (std::is_base_of_v<C, T>) {
        if (!std::is_same_v<decltype(&T::Update), decltype(&C::Update)>) mask |= hooks::Update;
        if (!std::is_same_v<decltype(&T::LateUpdate), decltype(&C::LateUpdate)>) mask |= hooks::LateUpdate;
        if (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&C::FixedUpdate)>) mask |= hooks::FixedUpdate;
    }
    return mask;
}
}  // namespace detail

// Runs once per type, from the static inside the StaticType() that ENGINE_REGISTER defines. The
// order matters: the base comes first, then hooks and fields, and the registry last, so that it
// receives a finished entry.
template <class T>
const TypeInfo& RegisterType(const char* name, void (*describe)(TypeBuilder<T>&)) {
    auto* info = new TypeInfo();  // lives as long as the process, like the type itself
    info->name = name;
    info->isComponent = std::is_base_of_v<Component, T>;
    // Calling the base's StaticType() registers the base first if needed, so the order in which
    // the .cpp files initialise does not matter. ENGINE_STRUCT declares no Super, which leaves
    // base null.
    if constexpr (requires { typename T::Super; }) info->base = &T::Super::StaticType();
    if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info->create = []() -> Component* { return new T(); };
    info->hooks = detail::HookMask<T>();
    if (info->base) info->hooks |= info->base->hooks;
    TypeBuilder<T> builder(*info);
    describe(builder);
    TypeRegistry::Add(info);
    return *info;
}

}  // namespace engine

// Inside a component class: its type information and base.
#define ENGINE_COMPONENT(T, BASE)                                                      \
public:                                                                                \
    using Super = BASE;                                                                \
    static const ::engine::TypeInfo& StaticType();                                     \
    const ::engine::TypeInfo& GetTypeInfo() const override { return StaticType(); }   \
                                                                                       \
public:

// Inside a plain record that components hold as fields.
#define ENGINE_STRUCT(T)                           \
public:                                            \
    static const ::engine::TypeInfo& StaticType(); \
                                                   \
public:

// In the .cpp, in the class's namespace, followed by the describe body using `t`.
#define ENGINE_REGISTER(T)                                                                         \
    static void T##_Describe(::engine::TypeBuilder<T>&);                                           \
    const ::engine::TypeInfo& T::StaticType() {                                                    \
        static const ::engine::TypeInfo& info = ::engine::RegisterType<T>(#T, &T##_Describe);      \
        return info;                                                                               \
    }                                                                                              \
    [[maybe_unused]] static const ::engine::TypeInfo& T##_registration = T::StaticType();          \
    static void T##_Describe([[maybe_unused]] ::engine::TypeBuilder<T>& t)

// Use it at global scope, before the enum is first registered as a field, because it specialises
// engine::EnumNames by its qualified name. The values go through __VA_ARGS__ because the
// preprocessor splits a list such as {{"Low", 0}, {"High", 1}} at its commas and this joins it
// again.
#define ENGINE_ENUM_NAMES(E, ...)                                                   \
    template <>                                                                     \
    struct engine::EnumNames<E> {                                                   \
        static std::vector<std::pair<std::string, int>> get() { return __VA_ARGS__; } \
    };
