/*
 * Bounds a caller-owned list of chat lines by count and by age.
 */
#include "game/match/ChatMessage.h"

#include <algorithm>

namespace game::Chat {

void AddLine(std::vector<ChatMessage>& lines, const std::string& text) {
    lines.push_back({text, DEL_FIRST_LINE_PERIOD});
    while (lines.size() > MAX_LINES_COUNT) lines.erase(lines.begin());
}

bool Age(std::vector<ChatMessage>& lines, float dt) {
    for (ChatMessage& m : lines) m.time -= dt;
    // Strictly below zero, so a line at exactly 0 survives this call.
    return std::erase_if(lines, [](const ChatMessage& m) { return m.time < 0; }) > 0;
}

}  // namespace game::Chat
