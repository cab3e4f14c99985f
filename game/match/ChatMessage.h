// The match's chat lines, one list per match shared by every chat of the peer: the kill lines
// now, typed messages and room events once the chat controller writes them too. Each line's
// text may hold rich-text markup (names inside it escaped), and it shows for a while.
#pragma once
#include <string>
#include <vector>

namespace game {

struct ChatMessage {
    std::string text;
    float time = 0;  // seconds of display left
};

namespace Chat {
inline constexpr std::size_t MAX_LINES_COUNT = 5;
inline constexpr float DEL_FIRST_LINE_PERIOD = 30;

// Appends a line shown for DEL_FIRST_LINE_PERIOD seconds; a sixth pushes out the oldest.
void AddLine(std::vector<ChatMessage>& lines, const std::string& text);
// Takes `dt` seconds off every line and drops those whose time ran out; true when any went.
bool Age(std::vector<ChatMessage>& lines, float dt);
}  // namespace Chat

}  // namespace game
