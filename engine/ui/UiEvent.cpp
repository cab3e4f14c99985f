/*
 * Registers the event types for reflection and carries out the calls stored in scene data. A call
 * picks its argument, then looks its method up by name on each component of the target object.
 */
#include "engine/ui/UiEvent.h"

#include "engine/core/Log.h"

namespace engine {

ENGINE_REGISTER(PersistentCall) {
    t.Field("target", &PersistentCall::target);
    t.Field("method", &PersistentCall::method);
    t.Field("argument", &PersistentCall::argument);
    t.Field("intArgument", &PersistentCall::intArgument);
    t.Field("floatArgument", &PersistentCall::floatArgument);
    t.Field("stringArgument", &PersistentCall::stringArgument);
}

// An unset target or method name returns false quietly; a name that no live component has also
// logs a warning.
bool PersistentCall::Invoke(const MethodArg& eventArg) const {
    GameObject* o = target.get();
    if (!o || method.empty()) return false;
    MethodArg arg;
    switch (argument) {
        case CallArgument::EventDefined: arg = eventArg; break;
        case CallArgument::None: break;
        case CallArgument::Int: arg = intArgument; break;
        case CallArgument::Float: arg = floatArgument; break;
        case CallArgument::String: arg = stringArgument; break;
    }
    bool called = false;
    // A copy of the list: a call may add or remove components.
    std::vector<Ref<Component>> comps;
    for (auto& c : o->components()) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.get();
        // An earlier call in this loop may have destroyed the component.
        if (!c || c->isDestroyed()) continue;
        if (const MethodInfo* m = c->GetTypeInfo().FindMethod(method)) {
            m->call(c, arg);
            called = true;
        }
    }
    if (!called) Log::Warning("interface event: no component of \"", o->name, "\" has a method \"", method, "\"");
    return called;
}

// calls is declared in the UiEventT base, so its member pointer is cast to one of T, the type
// being registered.
#define UI_EVENT_REGISTER(T) \
    ENGINE_REGISTER(T) { t.Field("calls", static_cast<std::vector<PersistentCall> T::*>(&T::calls)); }
UI_EVENT_REGISTER(UiEvent)
UI_EVENT_REGISTER(UiEventFloat)
UI_EVENT_REGISTER(UiEventBool)
UI_EVENT_REGISTER(UiEventString)

}  // namespace engine
