/*
 * Reads fuzzed bytes as a saved game, checks each kept item against the reader's limits, then
 * writes the result and reads it back. A refusal must come with no items.
 */
#include "SavedGameFuzz.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/sandbox/SavedGameText.h"

namespace gamefuzz {

namespace {
void Require(bool ok) {
    if (!ok) std::abort();
}
// Plays the part of the game's template lookup; an item kept under another name fails the check
// below.
bool Known(std::string_view name) { return name == "Crate" || name == "Ball" || name == "BrickWall"; }
}  // namespace

void SavedGame(const uint8_t* data, size_t size) {
    using game::SavedGameText;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const game::SavedGameInfo info = SavedGameText::Read(text, Known);
    if (!info.error.empty()) {
        // A refusal keeps nothing.
        Require(info.items.empty());
        return;
    }
    Require(info.items.size() <= SavedGameText::MaxItems);
    Require(info.skipped >= 0);
    for (const game::SavedItem& i : info.items) {
        Require(Known(i.templateName));
        Require(SavedGameText::FinitePosition(i.pos));
        for (float e : {i.rot.x, i.rot.y, i.rot.z}) Require(std::isfinite(e) && std::fabs(e) <= SavedGameText::MaxEulerMagnitude);
        Require(i.id >= 0 && i.id <= 255 && i.categoryId >= 0 && i.categoryId <= 255);
    }
    // What was read writes a text that reads back to the same, and writes the same text again.
    const std::string once = SavedGameText::Write(info.sceneName, info.gameTitle, info.items);
    // The round trip starts from the first written text, not from the input, because the input may
    // hold items that were skipped. Nothing may be skipped the second time.
    const game::SavedGameInfo again = SavedGameText::Read(once, Known);
    Require(again.error.empty() && again.skipped == 0 && again.items.size() == info.items.size());
    Require(again.sceneName == info.sceneName && again.gameTitle == info.gameTitle);
    // Comparing the texts covers positions and rotations without comparing floats field by field.
    Require(SavedGameText::Write(again.sceneName, again.gameTitle, again.items) == once);
}

}  // namespace gamefuzz
