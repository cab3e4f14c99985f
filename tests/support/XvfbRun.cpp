/*
 * Builds shell command lines, runs them with std::system and turns what they leave behind into
 * results. One path starts the game, with or without a virtual display, and gathers its exit code,
 * log, report and picture from a temporary folder. The other starts the current test program again
 * under xvfb-run, limited to the running test, and judges that child by its exit code and output.
 * An environment variable set only on the child's command line tells the two processes apart, so
 * the child runs the test body instead of relaunching.
 */
#include "support/XvfbRun.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/TempFolder.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {

constexpr const char* kChildFlag = "GAME_XVFB_CHILD";

// The first display to try: one of a run's own, another on each attempt.
int FirstDisplay(const std::string& name, int attempt) {
    // Attempts lie 131 apart modulo 800, so a retry starts elsewhere within 100 to 899: a mix of
    // 700 gives display 800, and the next attempt's 831 gives 131.
    const std::size_t mix = std::size_t(::getpid()) * 7 + std::size_t(attempt) * 131 + std::hash<std::string>{}(name);
    return 100 + static_cast<int>(mix % 800);
}

std::string XvfbPrefix(const std::string& name, int attempt, const XvfbScreen& screen) {
    // The prefix ends in an open `env` list, so a caller may add further NAME=value pairs before
    // the program.
    return "xvfb-run -a -n " + std::to_string(FirstDisplay(name, attempt)) + " -s '-screen 0 " +
           std::to_string(screen.width) + "x" + std::to_string(screen.height) +
           "x24' env LIBGL_ALWAYS_SOFTWARE=1 ";
}

// Takes the wait status from std::system, not a plain code: on Linux an exit with 3 arrives as 768
// and comes back as 3.
int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text must hold no single quote, which would end the shell's quoting early.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

}  // namespace

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

bool InsideXvfb() { return std::getenv(kChildFlag) != nullptr; }

GameRun RunGame(const std::string& gamePath, const std::string& name, const std::vector<std::string>& args,
                const std::string& script, const XvfbScreen* screen, const std::string& profile) {
    GameRun run;
    TempFolder dir("game-run-" + name);
    const fs::path png = dir.path / "shot.png", scriptFile = dir.path / "run.script", log = dir.path / "log.txt",
                   report = dir.path / "report.json";
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the game starts.
    if (!script.empty()) std::ofstream(scriptFile) << script;
    std::string game = Quoted(gamePath);
    for (const std::string& a : args) game += " " + Quoted(a);
    if (screen) {
        game += " --size " + std::to_string(screen->width) + "x" + std::to_string(screen->height) + " --screenshot " +
                Quoted(png.string());
    } else {
        game += " --headless";
    }
    if (!script.empty()) game += " --script " + Quoted(scriptFile.string());
    game += " --profile " + Quoted(profile.empty() ? (dir.path / "profile").string() : profile) + " --report " + Quoted(report.string()) +
            " --log warning > " + Quoted(log.string()) + " 2>&1";
    // Without a display there is nothing to race for; under Xvfb a failed run is tried again.
    for (int attempt = 0; attempt < (screen ? 3 : 1) && run.rc != 0; ++attempt) {
        const std::string cmd = (screen ? XvfbPrefix(name, attempt, *screen) : std::string()) + game;
        run.rc = ExitCode(std::system(cmd.c_str()));
    }
    // Each attempt's `>` truncates the log, so this is the last attempt's output alone.
    run.log = ReadAll(log);
    std::ifstream reportIn(report);
    // With exceptions turned off, a missing or malformed report becomes a discarded value instead
    // of a throw.
    run.report = nlohmann::json::parse(reportIn, nullptr, false);
    if (screen) {
        std::string error;
        if (run.rc == 0 && !engine::PngFile::Read(png.string(), run.image, error)) run.log += "\n" + error;
        if (const char* keep = std::getenv("GAME_KEEP_SHOTS"); keep && *keep) {
            std::error_code ec;
            // The error code keeps a missing picture, as after a failed run, from throwing.
            fs::copy_file(png, fs::path(keep) / (name + ".png"), fs::copy_options::overwrite_existing, ec);
        }
    }
    return run;
}

bool RelaunchUnderXvfb(const XvfbScreen& screen) {
    if (InsideXvfb()) return false;
    if (!HaveXvfb()) return true;
    char self[4096] = {};
    // readlink adds no terminator; the zeroed buffer and the byte held back supply it.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        ADD_FAILURE() << "cannot find this test program";
        return true;
    }
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(info->test_suite_name()) + "." + info->name();
    TempFolder dir("xvfb-test");
    const fs::path log = dir.path / "log.txt";
    int rc = -1;
    std::string text;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::string cmd = XvfbPrefix(filter, attempt, screen) + kChildFlag + "=1 " + Quoted(self) +
                                " --gtest_filter=" + filter + " > " + Quoted(log.string()) + " 2>&1";
        rc = ExitCode(std::system(cmd.c_str()));
        text = ReadAll(log);
        // Only a run whose test never started lost a display race.
        if (rc == 0 || text.find("[ RUN      ]") != std::string::npos) break;
    }
    EXPECT_EQ(rc, 0) << "under Xvfb:\n" << text;
    // An exit code of 0 is not enough: googletest also returns it when the filter matched nothing
    // or the test was skipped.
    EXPECT_NE(text.find("[  PASSED  ] 1 test"), std::string::npos) << text;
    return true;
}

}  // namespace testsupport
