// Runs the routines of one world, resuming each when its wait is over.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Behaviour;
struct WorldClock;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const WorldClock& clock) : clock_(clock) {}
    ~RoutineScheduler();

    RoutineHandle Start(Behaviour* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Behaviour* owner);
    // Once a frame, after Update: resumes every routine whose wait is over.
    void ResumeDue();
    bool IsRunning(RoutineHandle handle) const;
    std::size_t count() const;

    // Used by `co_await child`: the child becomes an entry of the parent's owner.
    bool AdoptChild(Routine::Handle parent, Routine::Handle child);

private:
    struct Entry {
        std::uint64_t id = 0;
        Behaviour* owner = nullptr;
        Routine::Handle handle;
        double deadline = 0;
        std::int64_t suspendedFrame = 0;
        std::uint64_t child = 0;
        bool running = false;
        bool cancelled = false;
        bool done = false;
    };
    Entry* Find(std::uint64_t id);
    const Entry* Find(std::uint64_t id) const;
    void Run(std::size_t index);
    void Cancel(Entry& e);
    bool IsDue(const Entry& e) const;
    void Collect();

    const WorldClock& clock_;
    std::vector<Entry> entries_;
    std::uint64_t lastId_ = 0;
    int depth_ = 0;  // > 0 while a routine body runs: entries are not removed then
};

// Named delayed calls, resolved through the owner's reflected methods.
class InvokeScheduler {
public:
    explicit InvokeScheduler(const WorldClock& clock) : clock_(clock) {}
    bool Add(Behaviour* owner, std::string_view method, float delay, float repeatRate);
    void Cancel(const Behaviour* owner, std::string_view method);
    void CancelAll(const Behaviour* owner);
    bool IsInvoking(const Behaviour* owner, std::string_view method) const;
    bool IsInvoking(const Behaviour* owner) const;
    // Once a frame, after the routines: calls every delayed call that is due.
    void FireDue();

private:
    struct Entry {
        Behaviour* owner;
        std::string method;
        double due;
        float repeatRate;
        std::int64_t addedFrame;
        bool cancelled = false;
    };
    const WorldClock& clock_;
    std::vector<Entry> entries_;
    bool firing_ = false;
};

}  // namespace engine
