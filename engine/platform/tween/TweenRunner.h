// Advances the tweens of one world each frame, from a hidden object that survives scene loads.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/WorldLocal.h"
#include "engine/platform/tween/Ease.h"

namespace engine {

struct TweenEntry {
    std::uint64_t id = 0;
    RefBase target;
    bool hasTarget = false;
    double duration = 0;
    double delay = 0;
    double elapsed = 0;  // time since the delay ran out
    double waited = 0;
    Ease ease = Ease::Linear;
    bool unscaled = false;
    bool started = false;
    bool dead = false;
    std::int64_t createdFrame = 0;
    std::function<void()> onStart;         // takes the start value
    std::function<void(float)> apply;      // eased fraction
    std::function<void()> onComplete;
};

class TweenRunner final : public Behaviour {
    ENGINE_COMPONENT(TweenRunner, Behaviour)

    // The current world's runner, made on first use.
    static TweenRunner& Get();
    static TweenRunner* Find();

    std::uint64_t Add(TweenEntry entry);
    TweenEntry* Entry(std::uint64_t id);
    void Kill(std::uint64_t id, bool complete);
    int KillTarget(const Object* target, bool complete);
    bool HasTarget(const Object* target) const;
    int activeCount() const;

    // Each frame: tweens made before this frame advance by the frame time.
    void Update() override;

private:
    void Finish(std::size_t index, bool complete);
    void Compact();

    static inline WorldLocal<Ref<TweenRunner>> instance{};
    std::vector<TweenEntry> tweens_;
    std::uint64_t lastId_ = 0;
    int updating_ = 0;
};

}  // namespace engine
