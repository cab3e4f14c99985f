// Profile values as a damaged or hand-edited file may hold them: each is repaired to a sane
// value and logged, and none of them is taken for the first run on the device.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <fstream>
#include <functional>

#include "DataTestSupport.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/DataModel.h"
#include "game/data/LocalStore.h"
#include "engine/ui/Text.h"
#include "game/ui/ScreenManager.h"

using namespace game;
using engine::PlayerPrefs;

namespace {

// Writes one row as the file would hold it: `type` is the store's claim (0 int, 1 float,
// 2 text), `valueSql` what the value column really holds.
void WriteRow(const std::filesystem::path& profile, const std::string& key, int type, const std::string& valueSql) {
    // The statement goes straight to prefs.db through SQLite, past PlayerPrefs, so a row can hold
    // a type and a value that PlayerPrefs would not pair.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((profile / "prefs.db").string().c_str(), &db), SQLITE_OK);
    // The key is set between single quotes, while valueSql is pasted in as raw SQL. Text therefore
    // brings its own quotes: '5000' stores text, 5000.75 a real and NULL nothing.
    const std::string sql = "INSERT OR REPLACE INTO prefs(key, type, value) VALUES('" + key + "', " +
                            std::to_string(type) + ", " + valueSql + ")";
    // EXPECT rather than ASSERT, so that a failed statement still reaches sqlite3_close below.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// One damaged row and what the game must make of it. Both balances are checked in each case, so
// the key that was not damaged must still show its seeded value. The name becomes part of the
// test's name, so it has to be unique and hold only letters and digits.
struct StoredCase {
    const char* name;
    const char* key;
    // May disagree with valueSql on purpose: 0 with '5000' is a row that claims an int but holds
    // text.
    int type;
    const char* valueSql;
    int coinsAfterStart;
    int expAfterStart;
    // Whether a warning about this key is expected in the log.
    bool repaired;
};
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class StoredValues : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredValues, AreRepairedAndNeverTakenForAFirstRun) {
    const StoredCase& c = GetParam();
    datatest::DeviceWorld device;
    {
        engine::WorldScope scope(device.world());
        // These seeds are the values that the table below expects back for the key a case leaves
        // alone: 5000 coins and 7 experience.
        PlayerPrefs::SetInt("Currency", 5000);
        PlayerPrefs::SetInt("PlayerExp", 7);
    }
    // The direct write sits between two restarts: the run that seeded the values is over before
    // the row changes, and the run that loads the menu begins after it.
    device.Restart();
    WriteRow(device.profileDir(), c.key, c.type, c.valueSql);
    device.Restart();
    std::vector<std::string> warnings;
    // Set after the second restart and before the scene loads, to catch what start-up logs. The
    // line comes as a view, so emplace_back keeps a string of its own for the search below.
    device.world().logHook = [&](engine::LogLevel level, std::string_view line) {
        if (level >= engine::LogLevel::Warning) warnings.emplace_back(line);
    };
    engine::WorldScope scope(device.world());
    std::string error;
    ASSERT_TRUE(device.world().LoadSceneNow("MainMenu", &error)) << error;
    device.world().Step(0.02f);
    EXPECT_EQ(LocalStore::currencyBalance(), c.coinsAfterStart);
    EXPECT_EQ(DataModel::PlayerExp(), c.expAfterStart);
    bool logged = false;
    // Only a warning with the key in quotes followed by "held" counts, for example "Currency"
    // held; other warnings of the start are ignored.
    for (const auto& w : warnings) logged |= w.find(std::string("\"") + c.key + "\" held") != std::string::npos;
    EXPECT_EQ(logged, c.repaired);
    // The repair is stored: the next run reads the same, with nothing left to repair.
    device.Restart();
    // No scene is loaded in this run, so the type and balance show what the store itself holds. A
    // row written as text, such as CoinsAsText, must have become an int by now.
    engine::WorldScope again(device.world());
    EXPECT_EQ(PlayerPrefs::Store().TypeOf(c.key), engine::PreferencesStore::Stored::Int);
    EXPECT_EQ(LocalStore::currencyBalance(), c.coinsAfterStart);
}

// Fractions are dropped (5000.75 gives 5000), readable text is converted, and words or NULL give
// 0. Negative values give 0 too. 1099511627776 is 2 to the power 40: its low 32 bits are all zero,
// so a plain cut to int would give 0, while the table wants INT_MAX.
INSTANTIATE_TEST_SUITE_P(
    Table, StoredValues,
    ::testing::Values(StoredCase{"CoinsAsText", "Currency", 2, "'5000'", 5000, 7, true},
                      StoredCase{"CoinsAsIntRowHoldingText", "Currency", 0, "'5000'", 5000, 7, true},
                      StoredCase{"CoinsAsFloat", "Currency", 1, "5000.75", 5000, 7, true},
                      StoredCase{"CoinsAsIntRowHoldingFloat", "Currency", 0, "5000.75", 5000, 7, true},
                      StoredCase{"CoinsAsWords", "Currency", 2, "'lots'", 0, 7, true},
                      StoredCase{"CoinsAsNull", "Currency", 0, "NULL", 0, 7, true},
                      StoredCase{"CoinsBeyondInt", "Currency", 0, "1099511627776", INT_MAX, 7, true},
                      StoredCase{"CoinsNegative", "Currency", 0, "-5", 0, 7, true},
                      StoredCase{"ExpNegative", "PlayerExp", 0, "-5", 5000, 0, true},
                      StoredCase{"ExpAsText", "PlayerExp", 2, "'12'", 5000, 12, true},
                      StoredCase{"ExpBeyondInt", "PlayerExp", 0, "-1099511627776", 5000, 0, true}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

// Nothing is seeded here, so the keys have no row at all, and only that brings the first-run
// amounts. Contrast CoinsAsNull above, where the row exists and the balance becomes 0.
TEST(StoredValues, AMissingBalanceIsTheFirstRun) {
    datatest::DeviceWorld device;
    engine::WorldScope scope(device.world());
    std::string error;
    ASSERT_TRUE(device.world().LoadSceneNow("MainMenu", &error)) << error;
    device.world().Step(0.02f);
    EXPECT_EQ(LocalStore::currencyBalance(), LocalStore::FirstRunCoins);
    EXPECT_EQ(DataModel::PlayerExp(), LocalStore::FirstRunExp);
}

}  // namespace

namespace {

// One way to spoil a profile folder and the phrases that the player must then be shown. Each
// phrase is searched for on its own, so their order in the notice does not matter.
struct NoticeCase {
    const char* name;
    std::function<void(const std::filesystem::path& profile)> damage;
    std::vector<std::string> told;  // parts of the notice
};
void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

class ProfileNotice : public ::testing::TestWithParam<NoticeCase> {};

// The panel and its text as the menu scene wires them (an inactive object cannot be found by name).
engine::GameObject* NoticePanel() {
    // Before a menu scene has set the instance there is no panel; the null lets callers fail an
    // assertion instead of following a dead pointer.
    game::ScreenManager* m = game::ScreenManager::instance;
    return m ? m->profileNoticePanel.get() : nullptr;
}
std::string NoticeText() {
    game::ScreenManager* m = game::ScreenManager::instance;
    engine::Text* t = m ? m->profileNoticeText.get() : nullptr;
    // An empty string stands for a missing manager or label, so the search for a phrase fails and
    // prints an empty notice.
    return t ? t->text : std::string();
}

TEST_P(ProfileNotice, TellsThePlayerOnceOnTheMenu) {
    datatest::DeviceWorld device;
    {
        engine::WorldScope scope(device.world());
        // Gives the profile something stored before it is damaged.
        PlayerPrefs::SetString("PlayerName", "Kept");
    }
    device.world().logHook = [](engine::LogLevel, std::string_view) {};
    device.Restart();
    // The damage is done between two restarts, so the run under test meets it when it starts.
    GetParam().damage(device.profileDir());
    device.Restart();
    device.world().logHook = [](engine::LogLevel, std::string_view) {};
    engine::WorldScope scope(device.world());
    std::string error;
    ASSERT_TRUE(device.world().LoadSceneNow("MainMenu", &error)) << error;
    for (int i = 0; i < 3; ++i) device.world().Step(0.02f);
    ASSERT_NE(NoticePanel(), nullptr);
    // The whole chain of parents must be active for the player to see the panel. The later checks
    // use activeSelf, which looks at the panel's own switch alone.
    EXPECT_TRUE(NoticePanel()->activeInHierarchy());
    for (const std::string& part : GetParam().told) EXPECT_NE(NoticeText().find(part), std::string::npos) << NoticeText();
    game::ScreenManager::instance.get()->HideProfileNotice();
    EXPECT_FALSE(NoticePanel()->activeSelf());
    // Back on the menu later in the same run: not told again.
    ASSERT_TRUE(device.world().LoadSceneNow("MainMenu", &error)) << error;
    for (int i = 0; i < 3; ++i) device.world().Step(0.02f);
    // The panel is looked up again through the instance, because the menu scene has been loaded
    // anew since the last look.
    ASSERT_NE(NoticePanel(), nullptr);
    EXPECT_FALSE(NoticePanel()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileNotice,
    ::testing::Values(
        NoticeCase{"DamagedFile",
                   [](const std::filesystem::path& p) {
                       // SQLite keeps recent writes in the -wal file and could bring pages back
                       // from it, so both side files go before the main file is overwritten.
                       std::filesystem::remove(p / "prefs.db-wal");
                       std::filesystem::remove(p / "prefs.db-shm");
                       // 8192 bytes of 'x' lack the header that SQLite expects at the start of a
                       // database. The temporary stream closes at the end of the statement, so the
                       // bytes are written before the restart.
                       std::ofstream(p / "prefs.db", std::ios::binary | std::ios::trunc) << std::string(8192, 'x');
                   },
                   {"could not be read", "kept as", "prefs.db.broken-"}},
        NoticeCase{"FolderThatIsAFile",
                   [](const std::filesystem::path& p) {
                       // With a plain file at the folder's own path, no prefs.db can be opened or
                       // created beneath it.
                       std::filesystem::remove_all(p);
                       std::ofstream(p) << "not a folder";
                   },
                   {"cannot be saved"}}),
    [](const ::testing::TestParamInfo<NoticeCase>& info) { return std::string(info.param.name); });

TEST(ProfileNotice, AnIntactProfileShowsNone) {
    datatest::DeviceWorld device;
    engine::WorldScope scope(device.world());
    std::string error;
    ASSERT_TRUE(device.world().LoadSceneNow("MainMenu", &error)) << error;
    for (int i = 0; i < 3; ++i) device.world().Step(0.02f);
    // Without this check a menu that has no panel at all would be mistaken for one that keeps it
    // hidden.
    ASSERT_NE(NoticePanel(), nullptr);
    EXPECT_FALSE(NoticePanel()->activeSelf());
}

}  // namespace
