/*
 * Checks analytics events at two levels. The table-driven part calls the formatter directly with a
 * fixed time text and compares the resulting JSON line, or expects an error for bad names and
 * parameters. The remaining tests go through the static Analytics calls, which act on the World
 * made current by a WorldScope, so each test sets up both before sending an event. With a profile
 * folder, events are appended to a log that moves aside when full; without one they are held only
 * in a bounded list of recent events.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/platform/analytics/Analytics.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A scratch folder named after the process id, so test processes running side by side do not share
// it. Tests within one process reuse the same path one after another, which is why the constructor
// first clears whatever is there.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("analytics-test-" + std::to_string(::getpid()));
    TempDir() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form reports failure without throwing, which matters because an exception
        // leaving a destructor would end the program.
        fs::remove_all(path, ec);
    }
};

// Reads the file into one string per line. A newline at the very end adds no empty entry, and a
// file that cannot be opened gives an empty list, so the result size equals the number of events
// logged.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

struct FormatCase {
    const char* name;
    std::string event;
    std::vector<AnalyticsParameter> params;
    bool accepted;
    std::string paramsJson;  // the "params" object when accepted
};

// GoogleTest finds this by argument lookup and prints the row's name in failure messages instead
// of its raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class Format : public ::testing::TestWithParam<FormatCase> {};

// Refused rows stop after checking that a reason was given; accepted rows are parsed back and
// compared field by field.
TEST_P(Format, ChecksNamesAndEscapesValues) {
    std::string line, error;
    const bool ok = AnalyticsEventText::Format(GetParam().event, GetParam().params, "T", line, error);
    ASSERT_EQ(ok, GetParam().accepted) << error;
    if (!ok) {
        EXPECT_FALSE(error.empty());
        return;
    }
    const auto doc = nlohmann::json::parse(line);  // one valid JSON document per line
    // Checked apart from parsing, because JSON allows newlines between tokens and such a line
    // would parse but break the one-event-per-line log.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(doc["time"], "T");
    EXPECT_EQ(doc["event"], GetParam().event);
    // Both sides are parsed values, so key order and spacing do not matter.
    EXPECT_EQ(doc["params"], nlohmann::json::parse(GetParam().paramsJson));
}

// A lone 0xff byte comes back as U+FFFD, the bytes ef bf bd. In the long text, 255 letters plus
// one two-byte character make 257 bytes, and 255 are kept: the character is dropped whole and not
// split in half.
INSTANTIATE_TEST_SUITE_P(
    Table, Format,
    ::testing::Values(
        FormatCase{"IntParameter", "Currency", {{"Currency", 10}}, true, R"({"Currency":10})"},
        FormatCase{"NoParameters", "Start", {}, true, "{}"},
        FormatCase{"QuotesAndNewlines", "BuyGood", {{"goodId", std::string("a\"b\n},\"x\":1")}}, true,
                   R"({"goodId":"a\"b\n},\"x\":1"})"},
        FormatCase{"BrokenUtf8Replaced", "BuyGood", {{"goodId", std::string("ok\xff")}}, true,
                   "{\"goodId\":\"ok\xef\xbf\xbd\"}"},
        FormatCase{"LongTextCutAtACharacter", "E", {{"t", std::string(255, 'a') + "\xd0\x96"}}, true,
                   "{\"t\":\"" + std::string(255, 'a') + "\"}"},
        FormatCase{"MixedKinds", "E", {{"b", true}, {"d", 1.5}, {"s", std::string("x")}}, true,
                   R"({"b":true,"d":1.5,"s":"x"})"},
        FormatCase{"EmptyName", "", {}, false, ""}, FormatCase{"NameWithQuote", "Buy\"Good", {}, false, ""},
        FormatCase{"NameStartsWithDigit", "1up", {}, false, ""},
        FormatCase{"NameTooLong", std::string(65, 'a'), {}, false, ""},
        FormatCase{"BadParameterName", "E", {{"go od", 1}}, false, ""},
        FormatCase{"ParameterTwice", "E", {{"a", 1}, {"a", 2}}, false, ""},
        FormatCase{"TooManyParameters", "E", std::vector<AnalyticsParameter>(26, {"p", 1}), false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Analytics, EventsAppendToTheProfileLog) {
    TempDir dir;
    World w(WorldOptions{"", dir.path.string()});
    WorldScope scope(w);
    EXPECT_TRUE(Analytics::CustomEvent("Currency", "Currency", 10));
    EXPECT_TRUE(Analytics::CustomEvent("BuyGood", "goodId", std::string("Rifle")));
    EXPECT_FALSE(Analytics::CustomEvent("bad name"));
    const auto lines = Lines(dir.path / Analytics::FileName);
    // Three calls but two lines: the event with a space in its name leaves nothing in the log.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["params"]["goodId"], "Rifle");
    EXPECT_EQ(Analytics::RecentEvents().size(), 2u);
    EXPECT_EQ(Analytics::RecentEvents().back(), lines[1]);
}

TEST(Analytics, AFullLogMovesAside) {
    TempDir dir;
    World w(WorldOptions{"", dir.path.string()});
    WorldScope scope(w);
    {
        std::ofstream big(dir.path / Analytics::FileName, std::ios::binary);
        // Filled to exactly MaxFileBytes, so reaching the limit is enough to move the log. The
        // block closes the stream, so the full size is on disk before the next event.
        big << std::string(Analytics::MaxFileBytes, 'x');
    }
    EXPECT_TRUE(Analytics::CustomEvent("Currency", "Currency", 3));
    // The old log keeps its whole content under the new name, and the event that caused the move
    // becomes the first line of a fresh file.
    EXPECT_EQ(fs::file_size(dir.path / "analytics.1.jsonl"), Analytics::MaxFileBytes);
    EXPECT_EQ(Lines(dir.path / Analytics::FileName).size(), 1u);
}

TEST(Analytics, WithoutAProfileEventsStayInMemory) {
    World w;
    WorldScope scope(w);
    EXPECT_EQ(Analytics::LogPath(), "");
    EXPECT_TRUE(Analytics::CustomEvent("Currency", "Currency", 1));
    EXPECT_EQ(Analytics::RecentEvents().size(), 1u);
    // With the event above this makes 41, more than the list holds. The oldest are dropped, so the
    // last entry is the one with i = 39.
    for (int i = 0; i < 40; ++i) Analytics::CustomEvent("E", "i", i);
    EXPECT_EQ(Analytics::RecentEvents().size(), Analytics::RecentCount);
    EXPECT_NE(Analytics::RecentEvents().back().find("\"i\":39"), std::string::npos);
}

}  // namespace
