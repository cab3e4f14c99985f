// For tests, bots and end-to-end runs: once the main menu is up, plays a short way through the
// menu with a scripted pointer and keyboard, through the same raycast, click and typing path as
// a player's finger: a quick team fight, an offline game of a mode on a map, the room browser,
// a room created with a mode, map, size, title and password, a named room joined with its
// password, or a saved sandbox game loaded from the saved-games screen. Each press waits until
// its button is shown and nothing covers it. The consent question is answered yes and the
// rating prompt later, as they come up.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/data/GameEnums.h"

namespace engine {
class Button;
class InputField;
}  // namespace engine

namespace game {

enum class AutoplayButton { Offline, TeamFight, Browser, Create, Join, Shop, FreeCoins, LoadGame };

struct AutoplayPlan {
    AutoplayButton what = AutoplayButton::TeamFight;
    std::optional<GameMode> mode;  // Offline, Create: the mode button pressed (else the screen's default)
    std::optional<MapID> map;      // Offline, Create: the map button pressed (else the mode's first map)
    std::optional<int> size;       // Create: the room size reached with + and -
    std::string title;             // Create: typed as the room's title
    std::string password;          // Create: the room's password; Join: typed into the password window
    std::string room;              // Join: the room's name; LoadGame: the saved game's title
    std::string buy;               // Offline: first the shop, where this weapon or character is bought or applied
    std::string watch;             // FreeCoins: "full" (the video to its end), "close" (closed 2 s in), "" (not pressed)
    bool shopAfterMatch = false;   // Offline: back in the menu after the match, the shop button
};

class MenuAutoplay final : public engine::WorldSystem {
public:
    explicit MenuAutoplay(AutoplayButton button) : MenuAutoplay(AutoplayPlan{button}) {}
    explicit MenuAutoplay(AutoplayPlan plan);

    // "offline", "teamfight", "browser", "create" or "join"; nothing for anything else.
    static std::optional<AutoplayButton> Parse(const std::string& text);

    // End of the frame: the next press or typing goes in now and is handled in the next
    // frame's input phase.
    void OnDraw() override;
    // The whole plan has been played.
    bool pressed() const { return step_ >= steps_.size(); }

private:
    using Step = std::function<bool()>;  // true once done
    void AddModeAndMap();
    // The shop opened, the item's row found and the item pressed, bought (and applied) when it
    // can be; then back to the main menu unless `stay`.
    void AddShopping(bool stay);
    // From the shop to the free-coins screen, its watch button, then the video's Close 2 s in or
    // its end.
    void AddFreeCoins();
    void AddTyping(std::function<engine::InputField*()> field, std::string text);
    bool Press(engine::Button* button);
    // A question window up over the menu (under the canvas at `window`) gets `button` pressed.
    bool AnswerQuestion(const char* window, const char* button);

    AutoplayPlan plan_;
    std::vector<Step> steps_;
    std::size_t step_ = 0;
    bool leftMenu_ = false;
};

}  // namespace game
