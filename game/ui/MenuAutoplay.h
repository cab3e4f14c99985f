// For tests and bots: once the main menu is up, presses one of its play buttons with a
// scripted pointer, through the same raycast and click path as a player's finger. Once.
#pragma once
#include <optional>
#include <string>

#include "engine/core/World.h"

namespace game {

enum class AutoplayButton { Offline, TeamFight };

class MenuAutoplay final : public engine::WorldSystem {
public:
    explicit MenuAutoplay(AutoplayButton button) : button_(button) {}

    // "offline" or "teamfight"; nothing for anything else.
    static std::optional<AutoplayButton> Parse(const std::string& text);

    // End of the frame: the press goes in now and is handled in the next frame's input phase.
    void OnDraw() override;
    bool pressed() const { return pressed_; }

private:
    AutoplayButton button_;
    bool pressed_ = false;
};

}  // namespace game
