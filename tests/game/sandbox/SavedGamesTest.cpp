// Saved sandbox games in a profile: the text's format both ways, titles and the list, and
// stored texts edited by hand, which load what they safely can and touch no other key.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../support/GameWorlds.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/StorageKeys.h"
#include "game/sandbox/GameSavingManager.h"

using namespace game;
using engine::PlayerPrefs;

namespace {

// The member order matters: p is made from w, so w must be declared first. Each test gets a fresh
// fixture with one peer, and calls that touch stored saves run through In, inside that peer.
struct SavedGames : ::testing::Test {
    gametest::GameWorlds w;
    gametest::GamePeer& p = w.AddPeer("Ann");
    // Gives back what f returns. A failed ASSERT inside f leaves only f, so the test body goes on
    // after the In call.
    template <class F> auto In(F f) { return w.In(p, f); }
};

TEST_F(SavedGames, TheTextIsWrittenPieceByPieceAndReadBack) {
    In([] {
        // An item starts with its id and then its category, while the text puts them the other way
        // round: {5, 0, ...} becomes "catId": 0,"id": 5.
        const std::string one = GameSavingManager::Write("Farm", "base game_03:15:22",
                                                         {{5, 0, "Crate", {1.5f, 0, -2.25f}, {0, 90, 0}}});
        // The whole text is compared, so spacing and key order count. Each item ends with a comma,
        // the last one too, which leaves ",]" in the array; strict JSON forbids that, so Read has
        // to accept it.
        EXPECT_EQ(one, "{ \"scene_name\": \"Farm\",\"custom_game_title\": \"base game_03:15:22\",\"objects\": [{\"catId\": 0,"
                       "\"id\": 5,\"prefab\": \"Crate\",\"px\": 1.5,\"py\": 0,\"pz\": -2.25,\"rx\": 0,\"ry\": 90,\"rz\": 0},]}");
        const SavedGameInfo back = GameSavingManager::Read(one);
        EXPECT_TRUE(back.error.empty()) << back.error;
        ASSERT_EQ(back.items.size(), 1u);
        EXPECT_EQ(back.items[0].templateName, "Crate");
        // -2.25 and 90 are exact in binary, so the trip through text loses nothing.
        EXPECT_FLOAT_EQ(back.items[0].pos.z, -2.25f);
        EXPECT_FLOAT_EQ(back.items[0].rot.y, 90);
        EXPECT_EQ(back.sceneName, "Farm");
        // No items, a title with a quotation mark and a backslash.
        const std::string none = GameSavingManager::Write("Empty", "my \"fort\"\\ game_01:00:00", {});
        // The comma comes with an item, so an empty list has none.
        EXPECT_NE(none.find("\"objects\": []}"), std::string::npos);
        const SavedGameInfo empty = GameSavingManager::Read(none);
        EXPECT_TRUE(empty.error.empty());
        EXPECT_TRUE(empty.items.empty());
        // The quotation marks and the backslash must be escaped on writing and restored on
        // reading, or the title would end at its first quotation mark.
        EXPECT_EQ(empty.gameTitle, "my \"fort\"\\ game_01:00:00");
    });
    // The text is short but still names the same float: 123456.7f is really 123456.703125 and is
    // written 123456.7. Small values take a capital E and a two-digit exponent.
    const struct {
        float v;
        const char* text;
    } floats[] = {{0, "0"}, {1.5f, "1.5"}, {-2.25f, "-2.25"}, {90, "90"}, {1e-6f, "1E-06"}, {123456.7f, "123456.7"}};
    for (const auto& f : floats) EXPECT_EQ(GameSavingManager::FormatFloat(f.v), f.text);
}

TEST_F(SavedGames, TitlesTakeTheTwelveHourClockAndNeverOverwriteAnother) {
    In([] {
        EXPECT_EQ(GameSavingManager::MakeTitle("base", 15, 15, 22), "base game_03:15:22");
        // Hour 0 shows as 12. Bars and the line break are dropped from the name; the stored list
        // parts its titles with "|||", so a bar inside a title could split it.
        EXPECT_EQ(GameSavingManager::MakeTitle("a|b||c\n", 0, 5, 9), "abc game_12:05:09");
        const std::string first = GameSavingManager::MakeTitle("base", 3, 15, 22);
        ASSERT_TRUE(GameSavingManager::SaveGame(first, GameSavingManager::Write("Empty", first, {})));
        // Hours 3 and 15 both read 03 on this clock. The first title must already be saved here,
        // since the " (2)" comes from finding it taken.
        const std::string second = GameSavingManager::MakeTitle("base", 15, 15, 22);
        EXPECT_EQ(second, "base game_03:15:22 (2)");
        ASSERT_TRUE(GameSavingManager::SaveGame(second, GameSavingManager::Write("Farm", second, {})));
        EXPECT_EQ(GameSavingManager::GetSavedGamesList(), (std::vector<std::string>{first, second}));
        // The two saves differ in scene, so "Empty" here shows that the second did not replace the
        // first.
        EXPECT_EQ(GameSavingManager::GetSavedGame(first).sceneName, "Empty");
        GameSavingManager::RemoveGame(first);
        // Removal takes both the title from the list and the text under it; a lone title is stored
        // with no separator.
        EXPECT_EQ(PlayerPrefs::GetString("all_game_titles"), second);
        EXPECT_FALSE(PlayerPrefs::HasKey(first));
        // A name of a profile key is no title: never written, never deleted.
        EXPECT_FALSE(GameSavingManager::SaveGame("Currency", "{}"));
    });
}

TEST_F(SavedGames, AHandEditedSaveLoadsWhatItSafelyCanAndTouchesNoOtherKey) {
    In([] {
        StorageKeys::Currency.Set(77);
        StorageKeys::PlayerExp.Set(12);
        const std::string title = "edited game_01:02:03";
        std::string objects;
        const char* hostile[] = {
            R"({"catId": 0,"id": 0,"prefab": "Crate","px": 1,"py": 0,"pz": 2,"rx": 0,"ry": 0,"rz": 0})",       // fine
            R"({"catId": 0,"id": 0,"prefab": "Ranger","px": 1,"py": 0,"pz": 2,"rx": 0,"ry": 0,"rz": 0})",      // a character
            R"({"catId": 0,"id": 0,"prefab": "../../Ranger","px": 1,"py": 0,"pz": 2,"rx": 0,"ry": 0,"rz": 0})",
            R"({"catId": 0,"id": 0,"prefab": "Crate","px": 1e39,"py": 0,"pz": 2,"rx": 0,"ry": 0,"rz": 0})",    // no float
            R"({"catId": 0,"id": 0,"prefab": "Crate","px": "NaN","py": 0,"pz": 2,"rx": 0,"ry": 0,"rz": 0})",
            R"({"catId": 999,"id": 0,"prefab": "Crate","px": 1,"py": 0,"pz": 2,"rx": 0,"ry": 0,"rz": 0})",
            R"({"catId": 0,"id": 0,"prefab": "Crate","px": 5000,"py": 0,"pz": 2,"rx": 0,"ry": 0,"rz": 0})",   // off any map
            R"([1, 2, 3])",
        };
        for (const char* o : hostile) objects += std::string(o) + ",";
        // The list names two real profile keys as if they were saves.
        PlayerPrefs::SetString("all_game_titles", title + "|||Currency|||PlayerExp");
        PlayerPrefs::SetString(title, "{ \"scene_name\": \"Empty\",\"custom_game_title\": \"x\",\"objects\": [" + objects + "]}");
        const SavedGameInfo info = GameSavingManager::GetSavedGame(title);
        EXPECT_TRUE(info.error.empty()) << info.error;
        // A bad entry costs only itself: one of the eight loads, and the other seven, the bare
        // array included, are counted as skipped without an error.
        ASSERT_EQ(info.items.size(), 1u);
        EXPECT_EQ(info.items[0].templateName, "Crate");
        EXPECT_EQ(info.skipped, 7);
        // 10,000 items: the first thousand, the rest counted.
        std::string many = "{ \"scene_name\": \"Empty\",\"custom_game_title\": \"m\",\"objects\": [";
        // Each copy is the valid crate, so whatever is skipped is due to the cap alone.
        for (int i = 0; i < 10000; ++i) many += std::string(hostile[0]) + ",";
        const SavedGameInfo big = GameSavingManager::Read(many + "]}");
        EXPECT_EQ(big.items.size(), GameSavingManager::MaxItems);
        EXPECT_EQ(big.skipped, 10000 - static_cast<int>(GameSavingManager::MaxItems));
        // Broken JSON says why and loads nothing.
        for (const char* broken : {"", "{", "{ \"scene_name\": \"Empty\",\"objects\": [{\"catId\": 0,", "[]", "{\"objects\": 5}"}) {
            // The last two inputs are well-formed JSON of the wrong shape, an array at the top and
            // a number for the objects, and they must give an error as well.
            const SavedGameInfo b = GameSavingManager::Read(broken);
            EXPECT_FALSE(b.error.empty()) << broken;
            EXPECT_TRUE(b.items.empty());
        }
        // Deleting the listed names that are profile keys deletes no key.
        for (const char* key : {"Currency", "PlayerExp"}) {
            EXPECT_FALSE(GameSavingManager::GetSavedGame(key).error.empty());
            GameSavingManager::RemoveGame(key);
        }
        EXPECT_EQ(StorageKeys::Currency.Get(), 77);
        EXPECT_EQ(StorageKeys::PlayerExp.Get(), 12);
        // Only the real title comes back, though the stored list named three.
        EXPECT_EQ(GameSavingManager::GetSavedGamesList(), std::vector<std::string>{title});
    });
}

}  // namespace
