/*
 * Keeps the sandbox's placed items as JSON texts in the preferences store and brings them back in
 * a new room. Saving gathers the items, makes a free title and writes text and title list in one
 * batch. Loading takes two steps: LoadIntoNewRoom checks the text and leaves it in
 * gameConfigData->savedGame while it asks for a room, and RestoreItems later takes it from there
 * and creates the items one by one. Titles are also preference keys, so their shape is checked
 * before a text is stored, read or deleted.
 */
#include "game/sandbox/GameSavingManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <regex>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferencesStore.h"
#include "game/data/EnumText.h"
#include "game/match/GameController.h"
#include "game/net/MultiplayerController.h"
#include "game/sandbox/InventoryObject.h"
#include "game/sandbox/PlayerInventaryManager.h"
#include "game/sandbox/SandboxCatalogue.h"
#include "netservice/client/Network.h"

namespace game {

using engine::PlayerPrefs;

namespace {

// Empty pieces are dropped, so an empty list text gives no titles and a doubled separator does no
// harm. For "a|||b" the first find gives 1, "a" is taken, the search goes on at 4 and the rest,
// "b", ends the loop.
std::vector<std::string> SplitTitles(const std::string& joined) {
    std::vector<std::string> out;
    std::size_t at = 0;
    const std::string sep = GameSavingManager::Separator;
    while (at <= joined.size()) {
        const std::size_t next = joined.find(sep, at);
        std::string piece = joined.substr(at, next == std::string::npos ? std::string::npos : next - at);
        if (!piece.empty()) out.push_back(std::move(piece));
        if (next == std::string::npos) break;
        at = next + sep.size();
    }
    return out;
}

std::string JoinTitles(const std::vector<std::string>& titles) {
    std::string out;
    for (const std::string& t : titles) out += (out.empty() ? "" : GameSavingManager::Separator) + t;
    return out;
}

}  // namespace

// The lambda lets the reader ask whether a template name exists in the catalogue.
SavedGameInfo GameSavingManager::Read(std::string_view text) {
    return SavedGameText::Read(text, [](std::string_view name) { return SandboxCatalogue::Entry(name) != nullptr; });
}

bool GameSavingManager::IsGameTitle(std::string_view title) {
    // The expression is compiled once and reused. It checks digits, not clock ranges, so 99:99:99
    // passes. The longest match is 40 + 6 + 8 + 7 = 61 bytes, within the limit of 64, which is
    // tested first to keep long input away from the matcher.
    static const std::regex shape(R"(^[^|\x00-\x1f]{0,40} game_\d\d:\d\d:\d\d( \(\d{1,4}\))?$)");
    return title.size() <= 64 && std::regex_match(title.begin(), title.end(), shape);
}

std::string GameSavingManager::MakeTitle(std::string_view typedName, int hour, int minute, int second) {
    std::string name;
    for (unsigned char c : typedName) {
        // The list joins titles with "|||"; control characters have no place in a title.
        if (c == '|' || c < 0x20 || c == 0x7f) continue;
        name += static_cast<char>(c);
    }
    // The limit must agree with the {0,40} in IsGameTitle, or SaveGame would refuse a title made
    // here.
    if (name.size() > MaxNameLength) name.resize(MaxNameLength);
    // Hours 0 and 12 both read 12, and 15 reads 03. Below, adding 60 before the second remainder
    // brings negative values into range: -1 becomes 59.
    const int h12 = hour % 12 == 0 ? 12 : hour % 12;
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", h12, ((minute % 60) + 60) % 60, ((second % 60) + 60) % 60);
    const std::string base = name + " game_" + clock;
    // 3:15 and 15:15 read the same on a 12-hour clock: a second save never overwrites the first.
    const std::vector<std::string> titles = GetSavedGamesList();
    std::string title = base;
    // Numbering starts at 2, the unnumbered title being the first. The key is tested as well as
    // the list, so a text that is stored but not listed is not overwritten either.
    for (int n = 2; std::find(titles.begin(), titles.end(), title) != titles.end() || PlayerPrefs::HasKey(title); ++n)
        title = base + " (" + std::to_string(n) + ")";
    return title;
}

std::string GameSavingManager::SaveCurrentGameWithName(std::string_view typedName) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string title = MakeTitle(typedName, local.tm_hour, local.tm_min, local.tm_sec);
    std::vector<SavedItem> items;
    for (InventoryObject* o : SandboxCatalogue::Items()) {
        SavedItem i;
        i.id = o->id;
        i.categoryId = o->categoryId;
        i.templateName = o->templateName();
        i.pos = o->transform()->position();
        i.rot = o->transform()->eulerAngles();
        items.push_back(std::move(i));
    }
    const std::string scene = engine::SceneManager::GetActiveScene().name;
    // The empty string tells the caller that the save did not succeed.
    return SaveGame(title, Write(scene, title, items)) ? title : std::string();
}

bool GameSavingManager::SaveGame(const std::string& title, const std::string& json) {
    // The title becomes a key: without this test a save titled "all_game_titles" would replace the
    // list itself.
    if (!IsGameTitle(title)) {
        engine::Log::Warning("sandbox: \"", title.substr(0, 64), "\" is no saved game's title; not saved");
        return false;
    }
    std::vector<std::string> titles = GetSavedGamesList();
    // Appended without a search for duplicates; the title is expected to be unique, as MakeTitle
    // leaves it.
    titles.push_back(title);
    {
        // The text and the list land together: a crash never leaves a title without its text.
        engine::PreferencesStore::Batch both(PlayerPrefs::Store());
        PlayerPrefs::SetString(title, json);
        PlayerPrefs::SetString(TitlesKey, JoinTitles(titles));
    }
    return PlayerPrefs::Save();
}

std::vector<std::string> GameSavingManager::GetSavedGamesList() { return SplitTitles(PlayerPrefs::GetString(TitlesKey, "")); }

void GameSavingManager::RemoveGame(const std::string& title) {
    std::vector<std::string> titles = GetSavedGamesList();
    // Removes every copy of the title, should the list hold it twice.
    titles.erase(std::remove(titles.begin(), titles.end(), title), titles.end());
    engine::PreferencesStore::Batch both(PlayerPrefs::Store());
    PlayerPrefs::SetString(TitlesKey, JoinTitles(titles));
    // A listed name that is no saved game's (an edited profile) never deletes another key.
    if (IsGameTitle(title)) PlayerPrefs::DeleteKey(title);
}

SavedGameInfo GameSavingManager::GetSavedGame(const std::string& title) {
    if (!IsGameTitle(title)) {
        SavedGameInfo info;
        info.error = "\"" + title.substr(0, 64) + "\" is no saved game's title";
        return info;
    }
    return Read(PlayerPrefs::GetString(title, ""));
}

std::string GameSavingManager::LoadIntoNewRoom(const std::string& title) {
    const SavedGameInfo info = GetSavedGame(title);
    // All checks that can refuse come before the first assignment, so a refused load leaves game
    // type, map and waiting saved game as they were.
    if (!info.error.empty()) return info.error;
    MapID map{};
    if (!TryParseEnum(info.sceneName, map, true)) return "the saved map \"" + info.sceneName.substr(0, 64) + "\" is no map";
    MultiplayerController* mc = MultiplayerController::instance;
    if (!mc) return "no session";
    MultiplayerController::gameType = GameMode::Sandbox;
    mc->selectedMapID = map;
    // The raw text is handed on, not the parsed result; RestoreItems parses it again.
    GameController::gameConfigData->savedGame = PlayerPrefs::GetString(title, "");
    // Back from a match the session is closed: the room is made once it is open again.
    if (netservice::Network* net = netservice::Network::Current(); net && !net->connected()) mc->ConnectToNetwork();
    mc->CreateRoom(title, static_cast<std::uint8_t>(10), true);
    return {};
}

int GameSavingManager::RestoreItems() {
    std::string& text = GameController::gameConfigData->savedGame;
    if (text.empty()) return 0;
    const SavedGameInfo info = Read(text);
    // `text` refers to the shared field, so clearing it makes the saved game usable once, even
    // when it turns out broken. It has to follow Read, which works on a view of that same string.
    text.clear();
    if (!info.error.empty()) {
        engine::Log::Warning("sandbox: the saved game cannot be loaded: ", info.error);
        return 0;
    }
    netservice::Network* net = netservice::Network::Current();
    const int actor = net ? net->localActor() : 0;
    // Starts from what the reader skipped, so the log counts both kinds: 2 skipped and 1 refused
    // below give 3 left out.
    int made = 0, refused = info.skipped;
    for (const SavedItem& i : info.items) {
        // An empty answer means the item was made; otherwise it holds the reason. One refusal does
        // not stop the rest.
        const std::string why = PlayerInventaryManager::MasterCreate(i.templateName, i.pos, engine::Quaternion::Euler(i.rot),
                                                                     actor, false);
        if (why.empty()) ++made;
        else ++refused;
    }
    if (refused) engine::Log::Info("sandbox: ", made, " saved items back, ", refused, " left out");
    return made;
}

}  // namespace game
