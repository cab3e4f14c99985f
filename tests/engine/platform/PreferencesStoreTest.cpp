/*
 * Checks a typed key-value store kept in one file by writing through one store object and reading
 * back through another opened on the same folder. What the second one sees must therefore have
 * come from the disk. Open reports trouble in a notice string and still returns a usable store, so
 * the damage and read-only cases check the notice, the persistent flag and the files left behind.
 * Two tests fork real processes, to cover sudden death and simultaneous first starts.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/PreferencesStore.h"
#include "support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using TempDir = testsupport::TempFolder;

TEST(PreferencesStore, KeepsTypedValuesAcrossReopen) {
    TempDir dir;
    {
        auto s = PreferencesStore::Open(dir.path);
        s->SetInt("Coins", 10);
        s->SetFloat("Sens", 0.5f);
        s->SetString("Name", "Игрок 7");
        s->SetInt("Gone", 1);
        // The key is set and deleted before the one Save, so the reopened store must show no trace
        // of it.
        s->DeleteKey("Gone");
        ASSERT_TRUE(s->Save());
    }
    // The first store was destroyed at the end of the block above, so these values are read from
    // the file and not from its memory.
    auto s = PreferencesStore::Open(dir.path);
    EXPECT_EQ(s->GetInt("Coins"), 10);
    EXPECT_FLOAT_EQ(s->GetFloat("Sens"), 0.5f);
    EXPECT_EQ(s->GetString("Name"), "Игрок 7");
    EXPECT_FALSE(s->HasKey("Gone"));
    EXPECT_EQ(s->GetInt("Name", -1), -1);  // a key read as another type gives the default
    s->DeleteAll();
    s->Save();
    EXPECT_FALSE(PreferencesStore::Open(dir.path)->HasKey("Coins"));
}

TEST(PreferencesStore, SavedValueSurvivesSigkill) {
    TempDir dir;
    // The store lives in a child process, so killing it leaves the test running to inspect the
    // file.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto s = PreferencesStore::Open(dir.path);
        s->SetInt("Coins", 77);
        s->Save();
        s->SetInt("Coins", 78);  // not saved: may be lost, must not corrupt
        // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to write 78 or
        // close the file tidily.
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Proves the child really died by a signal; a normal exit would not exercise the crash case.
    ASSERT_TRUE(WIFSIGNALED(status));
    std::string notice;
    auto s = PreferencesStore::Open(dir.path, &notice);
    // An interrupted run must reopen without a notice: the unsaved 78 is dropped and the saved 77
    // stands.
    EXPECT_TRUE(notice.empty()) << notice;
    EXPECT_EQ(s->GetInt("Coins"), 77);
}

TEST(PreferencesStore, UnreadableFileIsSetAsideAndReplaced) {
    for (const char* garbage : {"this is not a database at all, just text that fills a page",
                                "SQLite format 3\0garbage-after-the-header"}) {
        TempDir dir;
        const fs::path file = dir.path / PreferencesStore::FileName;
        { std::ofstream(file, std::ios::binary) << std::string(garbage) << std::string(4096, 'x'); }
        std::string notice;
        auto s = PreferencesStore::Open(dir.path, &notice);
        EXPECT_FALSE(notice.empty());
        EXPECT_FALSE(s->HasKey("Coins"));
        s->SetInt("Coins", 3);
        EXPECT_TRUE(s->Save());
        int aside = 0;
        // Names ending in .db-wal are not counted, so a set-aside write-ahead log alone cannot
        // satisfy the check below.
        for (auto& e : fs::directory_iterator(dir.path))
            if (e.path().filename().string().find(".broken-") != std::string::npos && e.path().extension() != ".db-wal")
                ++aside;
        EXPECT_GE(aside, 1);
        EXPECT_EQ(PreferencesStore::Open(dir.path)->GetInt("Coins"), 3);
    }
}

TEST(PreferencesStore, ForeignDatabaseIsNotTakenOver) {
    TempDir dir;
    {
        // The block closes this store before the sqlite3 shell changes the file's version number.
        auto s = PreferencesStore::Open(dir.path);
        s->SetInt("x", 1);
        s->Save();
    }
    // Someone else's schema version in the same file name.
    std::string cmd = "sqlite3 '" + (dir.path / PreferencesStore::FileName).string() + "' 'PRAGMA user_version=9'";
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "sqlite3 shell missing";
    std::string notice;
    auto s = PreferencesStore::Open(dir.path, &notice);
    EXPECT_NE(notice.find("version"), std::string::npos);
    // The x saved above is still absent here, so the store does not serve data from a file whose
    // version it rejects.
    EXPECT_FALSE(s->HasKey("x"));
}

TEST(PreferencesStore, AFolderThatCannotHoldTheFileSaysSoAndClaimsNoCopy) {
    TempDir dir;
    const fs::path notAFolder = dir.path / "profile";
    // The temporary stream closes at the end of this statement, so a plain file already occupies
    // the folder's path when Open runs.
    std::ofstream(notAFolder) << "a file where the folder should be";
    std::string notice;
    auto s = PreferencesStore::Open(notAFolder.string(), &notice);
    EXPECT_FALSE(s->persistent());
    EXPECT_NE(notice.find("cannot be saved"), std::string::npos) << notice;
    EXPECT_EQ(notice.find("kept as"), std::string::npos) << notice;
    // The store keeps the same text it gave in the notice, so a caller that passed no notice
    // string can still ask for it.
    EXPECT_EQ(s->problem(), notice);
    s->SetInt("Coins", 3);  // still usable for this run
    EXPECT_EQ(s->GetInt("Coins"), 3);
    EXPECT_FALSE(s->Save());
}

// A disk that lets nothing be written, as a read-only file or folder is for a player (the
// store is told so: permissions do not bind root, who runs the CI).
TEST(PreferencesStore, AReadOnlyFileIsReadAndKeptAndEverySaveIsRefused) {
    TempDir dir;
    {
        auto s = PreferencesStore::Open(dir.path);
        s->SetInt("Coins", 40);
        ASSERT_TRUE(s->Save());
    }
    const fs::path file = dir.path / PreferencesStore::FileName;
    std::string notice;
    auto s = PreferencesStore::Open(dir.path, &notice, PreferencesStore::Disk::RefusesWrites);
    EXPECT_EQ(s->GetInt("Coins"), 40);
    EXPECT_FALSE(s->persistent());
    EXPECT_NE(notice.find("read-only"), std::string::npos) << notice;
    s->SetInt("Coins", 41);
    EXPECT_FALSE(s->Save());
    // Destroying the store first means that anything written or moved while closing would also
    // show in the two checks below.
    s.reset();
    EXPECT_TRUE(fs::exists(file));  // not moved aside
    // Opened without the write refusal this time: 40 and not 41 shows that the refused save left
    // the file's value alone.
    EXPECT_EQ(PreferencesStore::Open(dir.path)->GetInt("Coins"), 40);  // nothing written
}

TEST(PreferencesStore, AReadOnlyFolderGivesAStoreInMemoryAndSaysSo) {
    TempDir dir;
    std::string notice;
    auto s = PreferencesStore::Open(dir.path.string(), &notice, PreferencesStore::Disk::RefusesWrites);
    EXPECT_FALSE(s->persistent());
    EXPECT_NE(notice.find("cannot be saved"), std::string::npos) << notice;
    EXPECT_EQ(notice.find("kept as"), std::string::npos) << notice;
    s->SetInt("Coins", 3);  // still usable for this run
    EXPECT_EQ(s->GetInt("Coins"), 3);
    EXPECT_FALSE(s->Save());
    s.reset();
    // Not even an empty database may be left behind after the store is closed.
    EXPECT_FALSE(fs::exists(dir.path / PreferencesStore::FileName));
}

// An unreadable file on such a disk cannot be moved aside: it stays as it was, and the run
// plays on a fresh profile in memory.
TEST(PreferencesStore, AnUnreadableFileOnAReadOnlyDiskIsLeftAsItWas) {
    TempDir dir;
    const fs::path file = dir.path / PreferencesStore::FileName;
    std::ofstream(file) << "not a database at all";
    std::string notice;
    auto s = PreferencesStore::Open(dir.path.string(), &notice, PreferencesStore::Disk::RefusesWrites);
    EXPECT_FALSE(s->persistent());
    EXPECT_NE(notice.find("nor moved aside"), std::string::npos) << notice;
    s.reset();
    // The file is read raw, without the store, to compare its whole content with what was put
    // there.
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "not a database at all");
}

TEST(PreferencesStore, ChangesWrittenThroughAndBatchesCommitTogether) {
    TempDir dir;
    auto s = PreferencesStore::Open(dir.path);
    s->SetWriteThrough(true);
    s->SetInt("Coins", 9);
    // A second store opened while the first is still open sees only what has reached the file.
    EXPECT_EQ(PreferencesStore::Open(dir.path)->GetInt("Coins"), 9);  // on the disk without a Save
    {
        // The batch ends when this object leaves its block. Until then a second store must see the
        // old state whole: no Rifle_ and Coins still 9, never one change without the other.
        PreferencesStore::Batch purchase(*s);
        s->SetInt("Rifle_", 1);
        s->SetInt("Coins", 4);
        EXPECT_FALSE(PreferencesStore::Open(dir.path)->HasKey("Rifle_"));  // not until the batch ends
        EXPECT_EQ(PreferencesStore::Open(dir.path)->GetInt("Coins"), 9);
    }
    auto again = PreferencesStore::Open(dir.path);
    EXPECT_EQ(again->GetInt("Rifle_"), 1);
    EXPECT_EQ(again->GetInt("Coins"), 4);
}

// Games started together on one new profile folder: each opens the store the first one made,
// none takes the other's new file for a broken one, and every one's save lands.
TEST(PreferencesStore, ProcessesStartedTogetherOnANewFolderShareOneStore) {
    constexpr int kRounds = 12, kProcesses = 3;
    // How the processes interleave differs from run to run, so the start is repeated on a fresh
    // folder each round.
    for (int round = 0; round < kRounds; ++round) {
        TempDir dir;
        // This subfolder is not created here, so the processes also compete to create it.
        const fs::path profile = dir.path / "profile";
        // The pipe is a starting gate: nothing is ever written to it, and a read returns only once
        // every copy of the write end is closed.
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> kids;
        for (int i = 0; i < kProcesses; ++i) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                // The fork gave the child its own copy of the write end. Left open, it would keep
                // this child and its siblings blocked in read for good.
                close(go[1]);
                char c;
                (void)!read(go[0], &c, 1);  // every process leaves here when the pipe closes
                std::string notice;
                auto s = PreferencesStore::Open(profile.string(), &notice);
                // Each process writes its own key, Player0 = 1 up to Player2 = 3, so a lost save
                // shows as a wrong value instead of being hidden by another's.
                s->SetInt("Player" + std::to_string(i), i + 1);
                const bool saved = s->Save();
                // _exit leaves without running destructors, so the child does not tear down its
                // copy of the TempDir that the parent still uses. The status is 0 only if there
                // was no notice, the save succeeded and the store is persistent.
                _exit(notice.empty() && saved && s->persistent() ? 0 : 1);
            }
            kids.push_back(pid);
        }
        close(go[0]);
        // Closing the parent's write end opens the gate, once the children have closed theirs too.
        close(go[1]);
        for (pid_t pid : kids) {
            int status = 0;
            waitpid(pid, &status, 0);
            // WEXITSTATUS means something only after a normal exit, so WIFEXITED is tested first
            // and a crashed child counts as failed.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ": a process failed";
        }
        // Every child has been waited for by now, so the folder no longer changes while it is
        // listed.
        for (auto& e : fs::directory_iterator(profile))
            EXPECT_EQ(e.path().filename().string().find(".broken"), std::string::npos) << e.path();
        std::string notice;
        auto s = PreferencesStore::Open(profile.string(), &notice);
        EXPECT_TRUE(notice.empty()) << notice;
        for (int i = 0; i < kProcesses; ++i) EXPECT_EQ(s->GetInt("Player" + std::to_string(i)), i + 1) << round;
    }
}

}  // namespace
