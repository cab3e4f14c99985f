// The game client drawn under a virtual X server with Mesa's software renderer: a scripted
// offline match seen in the first-person view and, after the view key, from behind the
// shoulder. The pictures are checked by their pixels.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/PngFile.h"

namespace {

namespace fs = std::filesystem;

struct Shot {
    int rc = -1;
    std::string log;
    engine::Image image;
};

// The game with a window under xvfb-run, writing frame `frames` as a PNG.
Shot RunAndShoot(const std::string& name, const std::string& script, int frames) {
    Shot s;
    const fs::path dir = fs::temp_directory_path() / ("views-" + std::to_string(getpid()) + "-" + name);
    fs::create_directories(dir);
    const fs::path png = dir / "shot.png", scriptFile = dir / "run.script", log = dir / "log.txt";
    std::ofstream(scriptFile) << script;
    for (int attempt = 0; attempt < 3 && s.rc != 0; ++attempt) {
        const int display = 100 + static_cast<int>((getpid() * 7 + attempt * 131 + name.size() * 17) % 800);
        std::string cmd = "xvfb-run -a -n " + std::to_string(display) +
                          " -s '-screen 0 1280x720x24' env LIBGL_ALWAYS_SOFTWARE=1 '" + std::string(GAME_PATH) +
                          "' --offline --map Farm --team A --size 1280x720 --frames " + std::to_string(frames) +
                          " --screenshot '" + png.string() + "' --profile '" + (dir / "profile").string() +
                          "' --script '" + scriptFile.string() + "' --log warning > '" + log.string() + "' 2>&1";
        s.rc = std::system(cmd.c_str());
    }
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    s.log = text.str();
    std::string error;
    if (s.rc == 0 && !engine::PngFile::Read(png.string(), s.image, error)) s.log += "\n" + error;
    if (const char* keep = std::getenv("GAME_KEEP_SHOTS"); keep && *keep)
        fs::copy_file(png, fs::path(keep) / (name + ".png"), fs::copy_options::overwrite_existing);
    fs::remove_all(dir);
    return s;
}

struct Rgb {
    int r, g, b;
};
Rgb At(const engine::Image& im, int x, int yFromTop) {
    const std::uint8_t* p = im.At(x, yFromTop);
    return {p[0], p[1], p[2]};
}
bool Sky(Rgb c) { return c.b > 170 && c.b > c.r + 40 && c.g > 140; }
bool Grass(Rgb c) { return c.g > c.r + 15 && c.g > c.b + 25; }
// The character's skin (head, arms) seen lit: warm and bright.
bool Skin(Rgb c) { return c.r > 170 && c.g > 120 && c.b > 90 && c.r > c.b + 40; }

int CountIn(const engine::Image& im, int x0, int y0, int x1, int y1, bool (*test)(Rgb)) {
    int n = 0;
    for (int y = y0; y < y1; y += 4)
        for (int x = x0; x < x1; x += 4) n += test(At(im, x, y)) ? 1 : 0;
    return n;
}

#define NEED_XVFB()                                                                  \
    do {                                                                             \
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)                 \
            GTEST_SKIP() << "xvfb-run is not installed";                             \
    } while (false)

TEST(MatchViews, FirstPersonSeesTheMapFromTheEyes) {
    NEED_XVFB();
    Shot s = RunAndShoot("fps", "# the default view\n", 200);
    ASSERT_EQ(s.rc, 0) << s.log;
    ASSERT_EQ(s.image.width, 1280);
    // Sky over the horizon, grass below it, and none of the character's own body in view.
    EXPECT_GT(CountIn(s.image, 440, 20, 1000, 120, Sky), 300);
    EXPECT_GT(CountIn(s.image, 440, 560, 760, 700, Grass), 150);
    EXPECT_EQ(CountIn(s.image, 420, 200, 860, 720, Skin), 0);
}

TEST(MatchViews, ThirdPersonSeesTheCharacterFromBehindTheShoulder) {
    NEED_XVFB();
    Shot s = RunAndShoot("tps", "at 2.5 press c 0.1\n", 240);
    ASSERT_EQ(s.rc, 0) << s.log;
    ASSERT_EQ(s.image.width, 1280);
    EXPECT_GT(CountIn(s.image, 440, 20, 1000, 120, Sky), 300);
    // The character stands left of the crosshair, its head and arms in view, the map beyond.
    EXPECT_GT(CountIn(s.image, 280, 200, 640, 720, Skin), 40);
    EXPECT_EQ(CountIn(s.image, 760, 200, 1000, 720, Skin), 0);
    EXPECT_GT(CountIn(s.image, 700, 380, 1000, 560, Grass), 100);
}

}  // namespace
