/*
 * Drives coroutines and named delayed calls from a world clock. A started routine becomes an entry
 * and runs at once to its first wait; after that ResumeDue checks the entries with IsDue and has
 * Run resume those that are ready. Bodies may start, stop or await other routines, so entries are
 * found again by id after a resume, and Collect removes finished ones only when no body is on the
 * stack. InvokeScheduler keeps its own list and defers removal in the same way, with firing_ in
 * place of depth_.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-5;  // frame times summed in floating point land a hair short
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    Entry e;
    e.id = ++lastId_;
    e.owner = owner;
    e.handle = routine.Release();
    e.handle.promise().entryId = e.id;
    owner->routineCount_++;
    entries_.push_back(std::move(e));
    // Read before Run: the body may start further routines, which raises lastId_.
    const std::uint64_t id = lastId_;
    Run(entries_.size() - 1);  // up to its first wait, at once
    Collect();
    return RoutineHandle{id};
}

void RoutineScheduler::Run(std::size_t index) {
    Entry* e = &entries_[index];
    const std::uint64_t id = e->id;
    e->running = true;
    // Clears the previous wait, so a body that suspends without setting one counts as None and is
    // resumed in the next frame.
    e->handle.promise().wait = RoutineWait{};
    ++depth_;
    e->handle.resume();  // may start more routines and move entries_
    --depth_;
    e = Find(id);
    if (!e) return;
    e->running = false;
    auto& promise = e->handle.promise();
    // A failure ends this routine alone: it is logged, and a parent waiting on it goes on as if
    // the child had finished.
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& ex) {
            Log::Error("routine of \"", e->owner->gameObject()->name, "\" failed: ", ex.what());
        } catch (...) {
            Log::Error("routine of \"", e->owner->gameObject()->name, "\" failed");
        }
        e->done = true;
    }
    if (e->handle.done()) e->done = true;
    if (e->cancelled) e->done = true;
    if (!e->done) {
        e->suspendedFrame = clock_.frameCount;
        const RoutineWait& w = promise.wait;
        // The deadline counts from the clock at suspension: 0.5 seconds begun at time 2.0 are over
        // at 2.5. If the resume comes at 2.51, the next wait starts from there, so successive
        // waits add up their lateness.
        if (w.kind == WaitKind::Seconds) e->deadline = clock_.time + w.duration;
        else if (w.kind == WaitKind::RealSeconds) e->deadline = clock_.realtimeSinceStartup + w.duration;
    }
}

// Makes the awaited child an entry of its own and runs it at once, inside the parent's resume.
// Returning true leaves the parent suspended; false lets it continue directly.
bool RoutineScheduler::AdoptChild(Routine::Handle parent, Routine::Handle child) {
    Entry* p = Find(parent.promise().entryId);
    if (!p) {
        child.destroy();
        return false;
    }
    Entry e;
    e.id = ++lastId_;
    e.owner = p->owner;
    e.handle = child;
    child.promise().entryId = e.id;
    p->owner->routineCount_++;
    const std::uint64_t childId = e.id;
    // Set before push_back, which may move the entries and leave p dangling.
    p->child = childId;
    entries_.push_back(std::move(e));
    Run(entries_.size() - 1);
    Entry* c = Find(childId);
    if (!c || c->done) {
        if (Entry* again = Find(parent.promise().entryId)) again->child = 0;
        return false;  // finished at once: the parent goes on without waiting
    }
    parent.promise().wait = RoutineWait{WaitKind::Child, 0, {}, childId};
    return true;
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    World* w = World::Current();
    if (!w) {
        child.destroy();
        return false;
    }
    return w->routines().AdoptChild(parent, child);
}

bool RoutineScheduler::IsDue(const Entry& e) const {
    if (e.done || e.running || e.cancelled) return false;
    if (clock_.frameCount <= e.suspendedFrame) return false;  // never twice in the frame it waited
    const RoutineWait& w = e.handle.promise().wait;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        case WaitKind::Seconds: return clock_.time + kTimeEpsilon >= e.deadline;
        case WaitKind::RealSeconds: return clock_.realtimeSinceStartup + kTimeEpsilon >= e.deadline;
        case WaitKind::Until: return !w.until || w.until();
        case WaitKind::Child: {
            // The child stands after its parent in entries_, so a child that ends during ResumeDue
            // in frame 20 is noticed by the parent in frame 21.
            const Entry* c = Find(w.child);
            return !c || c->done;
        }
    }
    return true;
}

void RoutineScheduler::ResumeDue() {
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
        if (IsDue(entries_[i])) Run(i);
    }
    Collect();
}

// A body that is running cannot be destroyed, so it is only marked: it goes on to its next wait,
// and Run then sets done. The chain of awaited children is cancelled too.
void RoutineScheduler::Cancel(Entry& e) {
    if (e.cancelled) return;
    e.cancelled = true;
    if (!e.running) e.done = true;
    if (e.child)
        if (Entry* c = Find(e.child)) Cancel(*c);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Entry* e = Find(handle.id)) Cancel(*e);
    Collect();
}

void RoutineScheduler::StopAll(Behaviour* owner) {
    for (auto& e : entries_)
        if (e.owner == owner) Cancel(e);
    Collect();
}

void RoutineScheduler::Collect() {
    // Erasing while a body runs would shift the indices that ResumeDue is counting through.
    if (depth_ > 0) return;
    for (auto& e : entries_) {
        if (!e.done || e.running) continue;
        if (e.handle) e.handle.destroy();
        e.handle = {};
        // Balances the increment in Start or AdoptChild. The owner must still exist here, so call
        // StopAll before it goes away.
        e.owner->routineCount_--;
    }
    std::erase_if(entries_, [](const Entry& e) { return e.done && !e.running; });
}

RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) {
    for (auto& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}
const RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) const {
    for (auto& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* e = Find(handle.id);
    return e && !e->done;
}

std::size_t RoutineScheduler::count() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.done; });
}

bool InvokeScheduler::Add(Behaviour* owner, std::string_view method, float delay, float repeatRate) {
    if (!owner->GetTypeInfo().FindMethod(method)) {
        Log::Error("Invoke: \"", owner->GetTypeInfo().name, "\" has no method \"", method, "\"");
        return false;
    }
    // A negative delay counts as 0, and addedFrame holds the first call back until a later frame.
    entries_.push_back(Entry{owner, std::string(method), clock_.time + std::max(0.0f, delay), repeatRate,
                             clock_.frameCount});
    return true;
}

void InvokeScheduler::Cancel(const Behaviour* owner, std::string_view method) {
    for (auto& e : entries_)
        if (e.owner == owner && e.method == method) e.cancelled = true;
    // During FireDue entries are only marked, since erasing would shift its index; it sweeps them
    // at the end.
    if (!firing_) std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

void InvokeScheduler::CancelAll(const Behaviour* owner) {
    for (auto& e : entries_)
        if (e.owner == owner) e.cancelled = true;
    if (!firing_) std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

bool InvokeScheduler::IsInvoking(const Behaviour* owner, std::string_view method) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return !e.cancelled && e.owner == owner && e.method == method; });
}

bool InvokeScheduler::IsInvoking(const Behaviour* owner) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return !e.cancelled && e.owner == owner; });
}

void InvokeScheduler::FireDue() {
    firing_ = true;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
        if (entries_[i].cancelled || entries_[i].addedFrame >= clock_.frameCount) continue;
        if (clock_.time + kTimeEpsilon < entries_[i].due) continue;
        Behaviour* owner = entries_[i].owner;
        const MethodInfo* m = owner->GetTypeInfo().FindMethod(entries_[i].method);
        // Updated before the call, so the method can cancel or add itself again. The step starts
        // from due and not from the clock: due 1.0 with rate 0.5, called at 1.02, is due again at
        // 1.5. After a long frame the missed calls are made up one per frame.
        if (entries_[i].repeatRate > 0) entries_[i].due += entries_[i].repeatRate;
        else entries_[i].cancelled = true;
        if (m) m->call(owner, MethodArg{});  // may add entries: index again afterwards
    }
    firing_ = false;
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

}  // namespace engine
