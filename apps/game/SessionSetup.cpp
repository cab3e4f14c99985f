#include "apps/game/SessionSetup.h"

#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/EnumText.h"
#include "game/data/StorageController.h"
#include "game/device/Device.h"
#include "game/localization/LocalizatioManager.h"
#include "game/match/GameController.h"
#include "game/net/MultiplayerController.h"
#include "game/net/NetworkManager.h"
#include "game/ui/MenuAutoplay.h"
#include "game/ui/match/MatchAutoplay.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkSettings.h"

namespace app {

namespace {

// An online team fight takes its side from --team A or B, once in each match scene, as a
// press of the team panel would.
class CommandLineTeam final : public engine::WorldSystem {
public:
    explicit CommandLineTeam(game::TeamID team) : team_(team) {}
    void OnDraw() override {
        game::GameController* gc = game::GameController::instance;
        if (!gc || gc == joinedIn_ || !game::GameController::IsTeamMode()) return;
        engine::Log::Info("joining team ", team_ == game::TeamID::TeamA ? "A" : "B", " from the command line");
        game::MultiplayerController::JoinToTeam(team_);
        joinedIn_ = gc;
    }

private:
    game::TeamID team_;
    const game::GameController* joinedIn_ = nullptr;
};

}  // namespace

void SetUpSession(engine::World& world, const AppOptions& options) {
    engine::WorldScope scope(world);
    std::vector<std::string> problems;
    const auto address = netservice::NetworkSettings::Resolve(options.profileDir, options.server, problems);
    for (const std::string& p : problems) engine::Log::Warning("room service address: ", p, "; not used");
    netservice::Network::Of(world).SetTransportFactory(netservice::EnetTransportFactory(address));
    engine::Log::Info("room service at ", address.host, ":", address.port);
    if (!options.playerName.empty()) game::StorageController::SetPlayerName(options.playerName);
    std::vector<std::string> configProblems;
    game::NetworkManager::settings =
        game::RemoteConfigSettings::Resolve(options.profileDir, options.configUrl, options.configCa, configProblems);
    for (const std::string& p : configProblems) engine::Log::Warning("remote configuration: ", p, "; not used");
    if (!options.say.empty() || !options.kick.empty() || !options.afterTable.empty())
        world.AddSystem<game::MatchAutoplay>(game::MatchAutoplayPlan{options.say, options.sayAt, options.kick, options.kickAt,
                                                                     !options.afterTable.empty()});
    game::DevicePose& pose = game::Device::pose;
    if (options.deviceMemoryMB) pose.systemMemorySize = *options.deviceMemoryMB;
    if (!options.deviceChip.empty()) pose.graphicsDeviceName = options.deviceChip;
    if (options.devicePlatform == "android") pose.platform = engine::RuntimePlatform::Android;
    else if (options.devicePlatform == "ios") pose.platform = engine::RuntimePlatform::IPhonePlayer;
    else if (options.devicePlatform == "desktop") pose.platform = engine::RuntimePlatform::LinuxPlayer;
    if (!options.lang.empty())
        game::LocalizatioManager::languageOverride =
            options.lang == "ru" ? game::LanguageKey::Russian : game::LanguageKey::English;
    // Chosen now too, for a run that starts on a map without the menu's manager.
    game::LocalizatioManager::SetLanguageKey(game::LocalizatioManager::ChosenLanguage());
    // Bots asked for on the command line: a match from --offline gets them (else none), and
    // so does the menu's offline button instead of its own count.
    game::MultiplayerController::requestedBots = options.bots.value_or(-1);
    game::MultiplayerController::offlineBots = options.bots.value_or(0);
    if (auto what = game::MenuAutoplay::Parse(options.autoplay)) {
        game::AutoplayPlan plan{*what};
        game::GameMode mode;
        if (game::TryParseEnum(options.mode, mode)) plan.mode = mode;
        game::MapID map;
        if (game::TryParseEnum(options.map, map)) plan.map = map;
        plan.size = options.roomSize;
        plan.title = options.roomTitle;
        plan.password = options.roomPassword;
        plan.room = options.roomName;
        plan.buy = options.buy;
        plan.watch = options.watch;
        plan.shopAfterMatch = options.afterTable == "shop";
        world.AddSystem<game::MenuAutoplay>(plan);
    }
    // --load-game: the saved-games screen's row of that title, pressed as a player would.
    if (!options.loadGame.empty()) {
        game::AutoplayPlan plan{game::AutoplayButton::LoadGame};
        plan.room = options.loadGame;
        world.AddSystem<game::MenuAutoplay>(plan);
    }
    if (!options.offline && (options.team == "A" || options.team == "B"))
        world.AddSystem<CommandLineTeam>(options.team == "A" ? game::TeamID::TeamA : game::TeamID::TeamB);
}

// Simulated frames against a real room server, whose clock is wall time: one frame per frame
// time of wall time, so the run stays in step with the room.
OnlinePacer::OnlinePacer(const AppOptions& o)
    : active_(o.headless ? (!o.autoplay.empty() && o.autoplay != "offline" && o.autoplay != "shop" && o.autoplay != "freecoins") ||
                               !o.loadGame.empty()
                         : o.UsesFixedStep() && !o.offline && o.autoplay != "offline" && o.autoplay != "shop" &&
                               o.autoplay != "freecoins") {}

bool OnlinePacer::BeforeFrame(float frameTime, const volatile std::sig_atomic_t& stop, bool waitingForWeb) {
    const auto now = std::chrono::steady_clock::now();
    if (!active_ && !waitingForWeb) {
        started_ = false;  // a later wait starts from its own moment
        return !stop;
    }
    if (!started_) {
        started_ = true;
        due_ = now;
    }
    // In short naps, so a stop is seen within a millisecond and no later frame runs.
    while (!stop && std::chrono::steady_clock::now() < due_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    due_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<float>(frameTime));
    return !stop;
}

}  // namespace app
