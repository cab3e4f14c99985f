// The remote configuration and the new-game banner against the real HTTPS server of
// tools/serve_config.py on loopback, with the certificates it makes: the main menu of a game
// world fetches the document, shows the banner once until tried, and stays usable whatever the
// server does wrong (its certificate, its size, its silence, its text).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/device/Screen.h"
#include "engine/platform/web/WebRequests.h"
#include "engine/ui/Button.h"
#include "engine/ui/DownloadedPictures.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "game/net/NetworkManager.h"
#include "game/net/RemoteConfig.h"
#include "game/ui/LinkOpener.h"
#include "game/ui/NewGameBanner.h"
#include "game/ui/ScreenManager.h"
#include "support/TempFolder.h"
#include "support/Worlds.h"

using namespace game;

namespace {

// tools/serve_config.py, started by the test and stopped when it ends.
class ConfigServer {
public:
    // Forks the Python server and waits for its first output line to learn the port. When the
    // pipe, the fork or the script fails, port stays 0, which is why the tests assert on it before
    // building an address.
    explicit ConfigServer(const std::string& cert, const std::string& document = {}) {
        int out[2];
        if (pipe(out) != 0) return;
        std::vector<std::string> args = {"python3", std::string(SOURCE_DIR) + "/tools/serve_config.py", "--port", "0",
                                         "--cert-dir", certs.root(), "--cert", cert, "--lifetime", "120"};
        if (!document.empty()) args.insert(args.end(), {"--document", document});
        pid_ = fork();
        // In the child, standard output becomes the pipe's write end. The argv pointers refer into
        // the strings of args, which must therefore stay alive and unchanged until execvp. That
        // call returns only on failure, and _exit then leaves without running the test process's
        // exit handlers or flushing its copied stdio buffers.
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp("python3", argv.data());
            _exit(127);
        }
        // The parent has to drop its own write end. Otherwise fgets would wait forever for an end
        // of file if the child died before printing a line.
        close(out[1]);
        FILE* f = fdopen(out[0], "r");
        char line[256] = {0};
        if (f && std::fgets(line, sizeof line, f)) {
            const std::string s(line);
            const auto colon = s.rfind(':');
            if (s.rfind("serving https://127.0.0.1:", 0) == 0 && colon != std::string::npos)
                port = std::stoi(s.substr(colon + 1));
        }
        if (f) std::fclose(f);
    }
    // This body runs before the members are destroyed, so the server has ended and been reaped
    // before the certificate folder goes. The check on pid_ matters: kill with -1 would signal
    // every process the user may signal.
    ~ConfigServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    std::string Url(const std::string& path) const { return "https://localhost:" + std::to_string(port) + path; }
    std::string Ca() const { return certs.root() + "/ca.pem"; }

    // Members are built before the constructor's body, so the folder already exists when its path
    // is handed to the script.
    testsupport::TempFolder certs{"certs"};
    int port = 0;

private:
    pid_t pid_ = -1;
};

// One game world standing in the main menu, with helpers to run its frames, read its state and
// press its buttons. The launcher set in the constructor captures this, so a Menu must stay at its
// address while the world is in use.
struct Menu {
    testsupport::Worlds w;
    testsupport::WorldPeer* p = nullptr;
    std::vector<std::string> opened;

    Menu(const std::string& url, const std::string& ca) {
        testsupport::WorldSetup setup;
        setup.assetRoot = std::getenv("GAME_ASSETS");
        setup.scene = "MainMenu";
        setup.online = false;
        // The settings go in through the hook that precedes the scene, so that the menu's own
        // fetch uses the test's address. Both strings are captured by value and do not depend on
        // the constructor's arguments living on.
        setup.beforeScene = [url, ca] { NetworkManager::settings = RemoteConfigSettings{url, ca}; };
        p = &w.Add(setup);
        // Links the game opens are recorded in order instead of reaching a browser. The comma
        // expression is there because push_back returns nothing while the launcher has to answer
        // true.
        w.In(*p, [this] { LinkOpener::launcher = [this](const std::string& u) { return opened.push_back(u), true; }; });
    }
    // Game frames until `done`, keeping to the wall clock while a request is out: the web's
    // limits are wall time.
    bool Until(const std::function<bool()>& done, double wallSeconds) {
        // Each pass advances the game by 1/60 s but sleeps at least 5 ms, so one wall second holds
        // at most about 200 frames, or 3.3 s of game time. Game time can thus run ahead of the
        // wall clock, and a limit given here says nothing exact about game time.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (std::chrono::steady_clock::now() < end) {
            w.Run(1.0f / 60);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // With a wait of zero or less no frame runs, and this check alone gives the answer.
        return done();
    }
    std::string State() { return w.In(*p, [] { return NetworkManager::state.get(); }); }
    std::string Reason() { return w.In(*p, [] { return NetworkManager::reason.get(); }); }
    std::string Banner() { return w.In(*p, [] { return NewGameBanner::shownId.get(); }); }
    // Settled needs both a final state and no pending request. A document that has been fetched
    // while its banner's picture is still loading does not count yet.
    bool Settled() { return w.In(*p, [] { return NetworkManager::state.get() != "none" && NetworkManager::state.get() != "fetching"; }) && Idle(); }
    bool Idle() { return w.In(*p, [this] { return engine::WebRequests::Of(*p->world).pending() == 0; }); }
    bool MenuUp() {
        return w.In(*p, [] {
            engine::GameObject* m = engine::GameObject::Find("MainMenuScreen");
            return ScreenManager::IsInMenuScene() && m && m->activeInHierarchy();
        });
    }
    // Presses a button as a player would, by a click at its centre, and returns false if the
    // object is missing, inactive or covered by something else. Calling the button's handler
    // directly would miss a banner lying over the menu.
    bool Press(const std::string& name) {
        const bool pressed = w.In(*p, [&] {
            engine::GameObject* o = engine::GameObject::Find(name);
            if (!o || !o->activeInHierarchy()) return false;
            engine::UiEventSystem& ui = engine::UiEventSystem::Of(*p->world);
            // The order counts: the layout depends on the screen size, and the centre is right
            // only after the layout has run.
            ui.SetScreenSize({float(engine::Screen::width()), float(engine::Screen::height())});
            ui.LayoutAll();
            const engine::Vector2 at = engine::ScriptedPointer::CenterOf(o->GetComponent<engine::RectTransform>());
            const engine::UiRaycastHit hit = ui.Raycast(at);
            // The ray may hit a child such as the label, so the search climbs from the hit object
            // to its Button and compares that with the wanted one.
            if (!hit || hit.gameObject->GetComponentInParent<engine::Button>() != o->GetComponent<engine::Button>())
                return false;
            engine::ScriptedPointer(ui).Click(at);
            return true;
        });
        // Gives the click's effects some frames to happen before the caller looks, outside the In
        // call above.
        w.Run(0.1f);
        return pressed;
    }
};

// A fresh profile's menu fetches the document and shows its banner with the served picture;
// TRY IT opens the game's link, and the banner does not come back in the next menu.
TEST(RemoteConfig, AFetchedBannerShowsOnceUntilTried) {
    ConfigServer server("good");
    ASSERT_NE(server.port, 0);
    Menu m(server.Url("/config.json"), server.Ca());
    ASSERT_TRUE(m.Until([&] { return !m.Banner().empty(); }, 10)) << m.State() << ": " << m.Reason();
    EXPECT_EQ(m.State(), "fetched");
    EXPECT_EQ(m.Banner(), "org.example.harbourracer");
    const std::string sprite = m.w.In(*m.p, [] {
        engine::Transform* o = engine::FindObjectsOfType<NewGameBanner>(true).front()->transform()->Find("Window/Picture");
        return o ? o->gameObject()->GetComponent<engine::Image>()->sprite.id : std::string{};
    });
    // Two separate checks: the id has the form of a downloaded picture, and the picture is really
    // held under that id.
    EXPECT_TRUE(engine::DownloadedPictures::IsDownloadedId(sprite)) << sprite;
    EXPECT_NE(engine::DownloadedPictures::Find(sprite), nullptr);
    EXPECT_EQ(m.w.In(*m.p, [] {
                  return engine::FindObjectsOfType<NewGameBanner>(true).front()->gameTitle->text;
              }),
              "Harbour Racer");

    ASSERT_TRUE(m.Press("TryButton"));
    // Comparing whole vectors also proves that the link was opened exactly once.
    EXPECT_EQ(m.opened, std::vector<std::string>{server.Url("/harbour-racer")});
    EXPECT_TRUE(m.Banner().empty());
    EXPECT_EQ(m.w.In(*m.p, [] { return engine::PlayerPrefs::GetInt("HasTriedorg.example.harbourracer"); }), 1);
    // The menu again: the document is announced anew, the banner stays away.
    m.w.In(*m.p, [] { engine::SceneManager::LoadScene("MainMenu"); });
    // The condition is always false, so the frames run for the full second and a banner that
    // wrongly came back would have time to appear.
    m.Until([&] { return false; }, 1.0);
    EXPECT_TRUE(m.MenuUp());
    EXPECT_TRUE(m.Banner().empty());
}

// Whatever goes wrong, the menu goes on, nothing is announced, and the log says why.
struct Failure {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores,
    // and must differ between the cases.
    const char* name;
    const char* cert;
    const char* path;
    const char* reason;  // a part of the logged reason
};
class RemoteConfigFailures : public ::testing::TestWithParam<Failure> {};

TEST_P(RemoteConfigFailures, LeaveTheMenuWorkingWithTheReasonInTheLog) {
    const Failure f = GetParam();
    ConfigServer server(f.cert);
    ASSERT_NE(server.port, 0);
    Menu m(server.Url(f.path), server.Ca());
    const double before = m.w.In(*m.p, [] { return engine::Time::time(); });
    // The wait has to outlast the request's own time limit, or the server that stays silent would
    // fail here instead of reporting "timed out".
    ASSERT_TRUE(m.Until([&] { return m.Settled(); }, 15)) << m.State();
    EXPECT_EQ(m.State(), "failed");
    EXPECT_NE(m.Reason().find(f.reason), std::string::npos) << m.Reason();
    EXPECT_TRUE(m.p->Logged("error request [" + server.Url(f.path) + ", ")) << m.Reason();
    EXPECT_TRUE(m.Banner().empty());
    EXPECT_TRUE(m.MenuUp());
    // The frames ran on meanwhile, and the menu's buttons answer.
    EXPECT_GT(m.w.In(*m.p, [] { return engine::Time::time(); }), before + 0.5);
    EXPECT_TRUE(m.Press("SettingsButton"));
    // The settings screen has taken the menu's place, which shows that the press had an effect and
    // was not merely delivered.
    EXPECT_FALSE(m.MenuUp());
}

// The first two cases change the certificate and keep a good path; the other four keep the good
// certificate and change the path. Each reason is therefore tied to a single cause.
INSTANTIATE_TEST_SUITE_P(
    Server, RemoteConfigFailures,
    ::testing::Values(Failure{"ExpiredCertificate", "expired", "/config.json", "certificate"},
                      Failure{"UntrustedCertificate", "stranger", "/config.json", "certificate"},
                      Failure{"TenMegabytes", "good", "/big.json", "larger than"},
                      Failure{"NeverAnswers", "good", "/hang", "timed out"},
                      Failure{"BrokenJson", "good", "/broken.json", "not JSON"},
                      Failure{"NotFound", "good", "/missing.json", "HTTP status 404"}),
    [](const ::testing::TestParamInfo<Failure>& i) { return std::string(i.param.name); });

// The document's own rules: the running game's own id, a missing link, a tried id, an id too
// long for a key, a link that is not https.
TEST(RemoteConfig, TheBannersConditions) {
    struct Case {
        const char* doc;
        bool shown;
    } cases[] = {
        {R"j({"NewGameBanner": {"Id": "x.y", "IsActive": true, "AndroidUrl": "https://localhost/x", "Image": "https://localhost/p.png"}})j", true},
        {R"j({"NewGameBanner": {"Id": "x.y", "IsActive": false, "AndroidUrl": "https://localhost/x"}})j", false},
        {R"j({"NewGameBanner": {"Id": "org.example.pocketarena", "IsActive": true, "AndroidUrl": "https://localhost/x"}})j", false},
        {R"j({"NewGameBanner": {"Id": "x.y", "IsActive": true, "AndroidUrl": ""}})j", false},
        {R"j({"NewGameBanner": {"Id": "x.y", "IsActive": true, "AndroidUrl": "javascript:alert(1)"}})j", false},
        {R"j({"NewGameBanner": {"Id": "tried.one", "IsActive": true, "AndroidUrl": "https://localhost/x"}})j", false},
    };
    // An address where no server is expected, so the menu's own fetch ends without a document and
    // the banner sees just the ones passed in below.
    Menu m("https://localhost:1/none.json", "");
    m.Until([&] { return m.Settled(); }, 5);
    m.w.In(*m.p, [] { engine::PlayerPrefs::SetInt("HasTriedtried.one", 1); });
    // The cases share one menu and one banner, so each must leave nothing behind that the next
    // would take for its own result.
    for (const Case& c : cases) {
        std::string error;
        const auto doc = RemoteConfig::Parse(c.doc, error);
        ASSERT_TRUE(doc) << error;
        // Shown means its picture is being fetched (there is none to be had here) or it shows.
        m.w.In(*m.p, [&] {
            NewGameBanner* banner = engine::FindObjectsOfType<NewGameBanner>(true).front();
            banner->OnConfigsLoaded(*doc);
        });
        // Checked straight after the call with no frame in between, while a picture request that
        // was just started is still pending. A refused banner must show neither an id nor a
        // request.
        EXPECT_EQ(!m.Banner().empty() || m.w.In(*m.p, [] { return engine::WebRequests::Of(*engine::World::Current()).pending() > 0; }),
                  c.shown)
            << c.doc;
        // Lets the picture request of a shown case end; left pending, it would make the next case
        // look shown.
        m.Until([&] { return m.Idle(); }, 3);
    }
    std::string error;
    // The document itself still parses with an id of 65 characters; its banner alone is left out.
    // TriedKey refuses the same id on its own by returning an empty key.
    EXPECT_FALSE(RemoteConfig::Parse(R"({"NewGameBanner": {"Id": ")" + std::string(65, 'a') + R"(", "IsActive": true}})", error)
                     ->NewGameBanner);
    EXPECT_TRUE(NewGameBanner::TriedKey(std::string(65, 'a')).empty());
    EXPECT_EQ(NewGameBanner::TriedKey("x.y"), "HasTriedx.y");
}

}  // namespace

// The fuzz target's corpus, and every prefix of each file, through its body.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/game/RemoteConfigTarget.h"

// The loop includes both ends, so a file of 4 bytes makes 5 calls, from the empty input to the
// whole file.
TEST(RemoteConfigFuzzCorpus, EveryInputAndItsPrefixesHoldToTheLimits) {
    int files = 0;
    for (const char* folder : {"/fuzz/corpus/remote_config", "/fuzz/regressions/remote_config"}) {
        const std::filesystem::path dir = std::string(SOURCE_DIR) + folder;
        // A folder that does not exist is passed over; the count at the end keeps the test from
        // succeeding when no corpus was found at all.
        if (!std::filesystem::exists(dir)) continue;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            const std::string bytes = s.str();
            for (std::size_t n = 0; n <= bytes.size(); ++n)
                gamefuzz::RemoteConfigDocument(reinterpret_cast<const std::uint8_t*>(bytes.data()), n);
            ++files;
        }
    }
    EXPECT_GE(files, 4);
}

// Where the document comes from: the flag, then the environment, then the profile's settings,
// else the development server; an address that is not https is named and skipped.
TEST(RemoteConfigSettingsTest, FlagThenEnvironmentThenProfileThenDefault) {
    testsupport::TempFolder profile{"profile"};
    profile.Write("settings.json", R"({"configUrl": "https://file.localhost/c.json", "configCaFile": "/f/ca.pem"})");
    // Variables inherited from the shell would outrank the profile and spoil the first check.
    unsetenv(RemoteConfigSettings::UrlVariable);
    unsetenv(RemoteConfigSettings::CaVariable);
    std::vector<std::string> problems;
    auto s = RemoteConfigSettings::Resolve(profile.root(), "", "", problems);
    EXPECT_EQ(s.url, "https://file.localhost/c.json");
    EXPECT_EQ(s.caFile, "/f/ca.pem");
    setenv(RemoteConfigSettings::UrlVariable, "http://env.localhost/c.json", 1);
    s = RemoteConfigSettings::Resolve(profile.root(), "", "", problems);
    EXPECT_EQ(s.url, "https://file.localhost/c.json") << "plain http is skipped";
    // The list collects over all calls, so a size of 1 also shows that the first Resolve reported
    // nothing.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("not an https address"), std::string::npos) << problems[0];
    setenv(RemoteConfigSettings::UrlVariable, "https://env.localhost/c.json", 1);
    s = RemoteConfigSettings::Resolve(profile.root(), "", "", problems);
    EXPECT_EQ(s.url, "https://env.localhost/c.json");
    // The environment variable still holds a valid address here, so this shows the flag winning
    // over it and over the profile's certificate file.
    s = RemoteConfigSettings::Resolve(profile.root(), "https://flag.localhost/c.json", "/flag/ca.pem", problems);
    EXPECT_EQ(s.url, "https://flag.localhost/c.json");
    EXPECT_EQ(s.caFile, "/flag/ca.pem");
    unsetenv(RemoteConfigSettings::UrlVariable);
    // With no profile folder, flag or variable left, the default address applies and no
    // certificate file is named.
    s = RemoteConfigSettings::Resolve("", "", "", problems);
    EXPECT_EQ(s.url, RemoteConfigSettings::DefaultUrl);
    EXPECT_TRUE(s.caFile.empty());
}
