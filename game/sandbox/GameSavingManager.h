// Saved sandbox games in the profile's preferences store: one JSON text per title, the titles
// listed under "all_game_titles" joined by "|||". A stored text is outside input when read back
// (a player may edit his profile): the reader resolves every template through the catalogue,
// skips and counts what it cannot use, and never touches a key that is not a saved game's.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/sandbox/SavedGameText.h"

namespace game {

class GameSavingManager {
public:
    static constexpr const char* TitlesKey = "all_game_titles";
    static constexpr const char* Separator = "|||";
    static constexpr std::size_t MaxNameLength = 40;
    static constexpr std::size_t MaxItems = SavedGameText::MaxItems;

    // The title a typed name is saved under at `hour:minute:second` (24-hour clock in; the title
    // carries the 12-hour form), made unique among the saved titles.
    static std::string MakeTitle(std::string_view typedName, int hour, int minute, int second);
    // Saves this peer's sandbox items on the running map under a title made from the name and the
    // local time; returns the title, empty when nothing was saved.
    static std::string SaveCurrentGameWithName(std::string_view typedName);
    // Stores the text and lists the title in one write.
    static bool SaveGame(const std::string& title, const std::string& json);
    static std::vector<std::string> GetSavedGamesList();
    static void RemoveGame(const std::string& title);
    static SavedGameInfo GetSavedGame(const std::string& title);
    // Starts a sandbox room named after the title on the saved map; the master (we, its maker)
    // puts the items back once the match runs. Empty when the room is asked for, else why not.
    static std::string LoadIntoNewRoom(const std::string& title);
    // On the master client: the items of the saved game the match was started with, made again
    // through the same checks as any creation; how many were made.
    static int RestoreItems();

    // The saved text of a map and its items.
    static std::string Write(const std::string& sceneName, const std::string& title, const std::vector<SavedItem>& items) {
        return SavedGameText::Write(sceneName, title, items);
    }
    // Reads a saved text; templates resolved through the catalogue.
    static SavedGameInfo Read(std::string_view text);
    // A title the game could have written: "<name> game_hh:mm:ss", maybe with " (n)".
    static bool IsGameTitle(std::string_view title);
    static std::string FormatFloat(float v) { return SavedGameText::FormatFloat(v); }
};

}  // namespace game
