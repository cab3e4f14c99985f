// Interface events: calls set in scene data (target object + reflected method name) and
// listeners added by code. Copies (instantiate) take the data calls only.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace engine {

// What a data call passes on: the event's own value, nothing, or one of the constants stored in
// the call.
enum class CallArgument { EventDefined, None, Int, Float, String };

// One call set in data. The method is kept by name and looked up at each Invoke, so renaming a
// reflected method breaks data that names it.
struct PersistentCall {
    ENGINE_STRUCT(PersistentCall)
    Ref<GameObject> target;
    std::string method;
    CallArgument argument = CallArgument::EventDefined;
    int intArgument = 0;
    float floatArgument = 0;
    std::string stringArgument;

    // Calls `method` on every component of the target that has it; false when none has.
    bool Invoke(const MethodArg& eventArg) const;
};

// Joins the data calls, which are copied and serialized, with code listeners, which belong to this
// one instance.
template <class... A>
class UiEventT {
public:
    UiEventT() = default;
    UiEventT(const UiEventT& o) : calls(o.calls) {}
    // Replaces the data calls and leaves the listeners already added here in place.
    UiEventT& operator=(const UiEventT& o) {
        calls = o.calls;
        return *this;
    }

    std::vector<PersistentCall> calls;

    SubscriptionId AddListener(std::function<void(A...)> fn) { return listeners_.Subscribe(std::move(fn)); }
    SubscriptionId AddListener(Object* owner, std::function<void(A...)> fn) {
        return listeners_.Subscribe(owner, std::move(fn));
    }
    void RemoveListener(SubscriptionId id) { listeners_.Unsubscribe(id); }
    // The data calls stay.
    void RemoveAllListeners() { listeners_.Clear(); }
    std::size_t listenerCount() const { return listeners_.count() + calls.size(); }

    // Data calls run before code listeners. They share one converted argument, while listeners get
    // the typed values.
    void Invoke(A... args) {
        const MethodArg arg = ToArg(args...);
        for (const PersistentCall& c : calls) c.Invoke(arg);
        listeners_.Raise(args...);
    }

private:
    static MethodArg ToArg() { return {}; }
    static MethodArg ToArg(float v) { return v; }
    static MethodArg ToArg(int v) { return v; }
    // A bool travels as the integer 1 or 0, so a reflected method receives a number.
    static MethodArg ToArg(bool v) { return v ? 1 : 0; }
    static MethodArg ToArg(const std::string& v) { return v; }
    Event<A...> listeners_;
};

struct UiEvent : UiEventT<> {
    ENGINE_STRUCT(UiEvent)
};
struct UiEventFloat : UiEventT<float> {
    ENGINE_STRUCT(UiEventFloat)
};
struct UiEventBool : UiEventT<bool> {
    ENGINE_STRUCT(UiEventBool)
};
// Listeners get the string by reference and must copy it to keep it after the call.
struct UiEventString : UiEventT<const std::string&> {
    ENGINE_STRUCT(UiEventString)
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CallArgument,
                  {{"EventDefined", 0}, {"None", 1}, {"Int", 2}, {"Float", 3}, {"String", 4}})
