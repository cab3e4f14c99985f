// The game client's flags: numbers out of range and a script that is no file are refused
// with a message, before anything runs.
#include <gtest/gtest.h>

#include <filesystem>

#include "apps/game/AppOptions.h"
#include "support/TempFolder.h"

namespace {

// The text in errorPart is looked for when the arguments must be refused, so accepted rows leave
// it empty.
struct FlagCase {
    std::vector<std::string> args;
    bool accepted;
    const char* errorPart;
};

TEST(AppOptions, NumbersAreRangeCheckedAndTheScriptMustBeAFile) {
    // The folder has to live until the loop ends, because the script rows depend on what is on
    // disk when they are parsed.
    testsupport::TempFolder folder("app-options");
    const std::filesystem::path& dir = folder.path;
    folder.Write("moves.txt", "0.5 key W down\n");
    const std::string script = (dir / "moves.txt").string();
    // The number 1000000001 still fits a 32-bit int, so refusing it takes a range check and not
    // just a failed conversion. Likewise 1e400 overflows a double, and "inf" and "nan" are
    // spellings that strtod accepts as numbers.
    const FlagCase cases[] = {
        {{"--frames", "120"}, true, ""},
        {{"--frames", "99999999999999999999"}, false, "--frames needs a whole number"},
        {{"--frames", "1000000001"}, false, "--frames needs a whole number"},
        {{"--frames", "-3"}, false, "--frames"},
        {{"--frames", "12x"}, false, "--frames"},
        {{"--seconds", "2.5"}, true, ""},
        {{"--seconds", "1e400"}, false, "--seconds needs a number"},
        {{"--seconds", "inf"}, false, "--seconds"},
        {{"--seconds", "nan"}, false, "--seconds"},
        {{"--script", script}, true, ""},
        {{"--script", dir.string()}, false, "--script needs a file"},
        {{"--script", (dir / "missing.txt").string()}, false, "--script needs a file"},
        {{"--gles", "--offline"}, true, ""},
        {{"--gles", "--headless"}, false, "--gles draws in a window"},
    };
    for (const FlagCase& c : cases) {
        // Reads args[1], so a new row needs at least two arguments.
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        app::AppOptions o;
        std::string error;
        EXPECT_EQ(app::ParseAppOptions(c.args, o, error), c.accepted) << error;
        if (!c.accepted) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        }
    }
}

}  // namespace
