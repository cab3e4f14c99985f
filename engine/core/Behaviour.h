// A component that can be switched on and off, runs timed routines and named delayed calls.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour : public Component {
    ENGINE_COMPONENT(Behaviour, Component)

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);

    // Runs the routine at once up to its first wait; it ends when this object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Calls the reflected method `method` after `delay` seconds of game time; false if there is no such method.
    bool Invoke(std::string_view method, float delay);
    bool InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

protected:
    bool SelfEnabled() const override { return enabled_; }
    void OnLifecycleDeactivated() override;
    void OnLifecycleDestroyed() override;

private:
    friend class RoutineScheduler;
    bool enabled_ = true;
    int routineCount_ = 0;
};

}  // namespace engine
