// A budget of events a second with a small burst, on whatever clock the caller reads: what a
// peer may make this one do for it (shots drawn, hits applied), so a flood is cut, not obeyed.
#pragma once
#include <algorithm>

namespace engine {

class RateBudget {
public:
    RateBudget(float perSecond = 1, float burst = 1) : perSecond_(perSecond), burst_(burst), left_(burst) {}

    // One event at time `now` (seconds): true if it fits, and then it is spent.
    bool Take(float now) {
        if (started_) left_ = std::min(burst_, left_ + std::max(0.0f, now - at_) * perSecond_);
        started_ = true;
        at_ = now;
        if (left_ < 1) return false;
        left_ -= 1;
        return true;
    }
    void SetRate(float perSecond, float burst) {
        perSecond_ = perSecond;
        burst_ = burst;
        left_ = std::min(left_, burst_);
    }

private:
    float perSecond_, burst_, left_;
    float at_ = 0;
    bool started_ = false;
};

}  // namespace engine
