/*
 * Connects components to their world: most calls here reach the World through the owning game
 * object and pass the work to its routine runner, its delayed-call list or its lifecycle sync.
 * Nothing about a running routine or a pending call is kept here beyond the count that
 * StopAllRoutines tests. A component therefore needs its game object set before these calls.
 */
#include "engine/core/Component.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

const TypeInfo& Component::StaticType() {
    // The lambda runs once, on the first call, so the type is registered a single time and the
    // reference stays valid afterwards.
    static const TypeInfo& info = [] () -> const TypeInfo& {
        auto* t = new TypeInfo();
        t->name = "Component";
        t->isComponent = true;
        TypeRegistry::Add(t);
        return *t;
    }();
    return info;
}

World& Component::world() const { return gameObject_->world(); }

bool Component::CompareTag(std::string_view tag) const { return gameObject_->tag == tag; }

ENGINE_REGISTER(Behaviour) {}

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    world().SyncComponent(this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!routine) return {};
    // Only the object's active state and destruction count: a disabled behaviour on an active
    // object can still start routines.
    if (!gameObject()->activeInHierarchy() || isDestroyed()) {
        // Like engines players know: a routine cannot start on an inactive object.
        Log::Warning("routine not started: object \"", gameObject()->name, "\" is inactive");
        return {};
    }
    return world().routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) { world().routines().Stop(handle); }

void Behaviour::StopAllRoutines() {
    if (routineCount_ > 0) world().routines().StopAll(this);
}

bool Behaviour::Invoke(std::string_view method, float delay) { return world().invokes().Add(this, method, delay, -1.0f); }

bool Behaviour::InvokeRepeating(std::string_view method, float delay, float rate) {
    return world().invokes().Add(this, method, delay, rate);
}

void Behaviour::CancelInvoke(std::string_view method) { world().invokes().Cancel(this, method); }
void Behaviour::CancelInvoke() { world().invokes().CancelAll(this); }
bool Behaviour::IsInvoking(std::string_view method) const { return world().invokes().IsInvoking(this, method); }
bool Behaviour::IsInvoking() const { return world().invokes().IsInvoking(this); }

// Pending delayed calls survive deactivation; only destruction cancels them too.
void Behaviour::OnLifecycleDeactivated() { StopAllRoutines(); }

void Behaviour::OnLifecycleDestroyed() {
    StopAllRoutines();
    world().invokes().CancelAll(this);
}

}  // namespace engine
