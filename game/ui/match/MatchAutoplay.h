// For end-to-end runs: in the match, the chat line and the kick a player would make, through
// the match screen's own buttons with a scripted finger: CHAT, the text typed and sent; KICK,
// then the named player's row; the first final table's menu button. Each happens once, when it can.
#pragma once
#include <string>

#include "engine/core/World.h"

namespace engine {
class GameObject;
}

namespace game {

struct MatchAutoplayPlan {
    std::string say;   // typed once our character is in and `sayAt` seconds of game time passed
    double sayAt = 0;
    std::string kick;  // the player whose row is pressed once he is in the match, after `kickAt`
    double kickAt = 0;  // seconds of game time (and after the line is sent)
    bool leaveAfterTable = false;  // the first final table's menu button, once nothing covers it
};

class MatchAutoplay final : public engine::WorldSystem {
public:
    explicit MatchAutoplay(MatchAutoplayPlan plan) : plan_(std::move(plan)) {}
    void OnDraw() override;
    bool said() const { return sayStep_ >= 3; }
    bool kicked() const { return kickStep_ >= 2; }

private:
    bool Press(engine::GameObject* o);
    MatchAutoplayPlan plan_;
    int sayStep_ = 0, kickStep_ = 0;
    bool left_ = false;
};

}  // namespace game
