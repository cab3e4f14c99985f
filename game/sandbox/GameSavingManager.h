// Saved sandbox games in the profile's preferences store: one JSON text per title, the titles
// listed under "all_game_titles" joined by "|||". A stored text is outside input when read back
// (a player may edit his profile): the reader resolves every template through the catalogue,
// skips and counts what it cannot use, and never touches a key that is not a saved game's.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector3.h"

namespace game {

struct SavedItem {
    int id = 0;
    int categoryId = 0;
    std::string templateName;
    engine::Vector3 pos, rot;
};

struct SavedGameInfo {
    std::string gameTitle;
    std::string sceneName;
    std::vector<SavedItem> items;
    int skipped = 0;     // objects left out: unknown templates, bad numbers, past the limit
    std::string error;   // why nothing could be read; empty when the text was read
};

class GameSavingManager {
public:
    static constexpr const char* TitlesKey = "all_game_titles";
    static constexpr const char* Separator = "|||";
    static constexpr std::size_t MaxNameLength = 40;
    static constexpr std::size_t MaxTextBytes = 4 << 20;
    static constexpr std::size_t MaxItems = 1000;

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
    static std::string Write(const std::string& sceneName, const std::string& title, const std::vector<SavedItem>& items);
    // Reads a saved text; what it says about itself is checked, nothing trusted.
    static SavedGameInfo Read(std::string_view text);
    // A title the game could have written: "<name> game_hh:mm:ss", maybe with " (n)".
    static bool IsGameTitle(std::string_view title);
    // The general numeric form: at most 7 significant digits, '.' and no trailing zeros.
    static std::string FormatFloat(float v);
};

}  // namespace game
