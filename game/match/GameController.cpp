#include "game/match/GameController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Templates.h"
#include "engine/platform/device/Application.h"
#include "engine/core/GeneralUtils.h"
#include "engine/core/Time.h"
#include "engine/core/Log.h"
#include "game/character/CharacterCounters.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterEvents.h"
#include "game/character/CharacterMotor.h"
#include "game/character/SpawnSight.h"
#include "game/match/ArenaScript.h"
#include "game/data/DataModel.h"
#include "game/data/ShopItem.h"
#include "game/data/StorageController.h"
#include "game/net/MultiplayerController.h"
#include "game/weapons/WeaponsMatch.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkTemplates.h"
#include "netservice/client/NetworkView.h"
#include "netservice/client/RpcRegistry.h"

namespace game {

using netservice::Network;
using netservice::RpcCaller;
using netservice::RpcTarget;

ENGINE_REGISTER(GameController) {
    t.Field("cameraMode", &GameController::cameraMode);
}

// The master keeps the team scores: members report their points to it ("AddTeamScoreR") and
// only its pair counts, so no peer can set who wins a team fight.
NETWORK_RPCS(GameController) {
    t.Rpc("SyncTeamScoreR", &GameController::SyncTeamScoreR, RpcCaller::MasterClient);
    t.Rpc("AddTeamScoreR", &GameController::AddTeamScoreR, RpcCaller::Anyone);
}

GameMode GameController::gameType() { return MultiplayerController::gameType.get(); }

void GameController::Awake() {
    instance = this;
    current = this;
    WeaponsMatch::running = true;
    isMobile = engine::Application::isMobilePlatform();
    // The characters and the session sit below the match: they tell it through their events.
    CharacterEvents::OtherPlayerStarted->Subscribe(this, [this](CharacterMotor* c) { OnOtherPlayerConnected(c->gameObject()); });
    CharacterEvents::CharacterDestroyed->Subscribe(this, [this](CharacterMotor* c) { OnOtherPlayerDisconnected(c); });
    MultiplayerController::TeamJoined->Subscribe(this, [this] { OnCompletlyConnected(); });
    // The death sequence of any character raises PlayerCrashed on every peer.
    CharacterEvents::PlayerCrashed->Subscribe(this, [this](CharacterMotor* c) { OnPlayerKilled(c); });
    // Every peer writes the kill line of every death into its chat.
    CharacterDamage::KillLineWritten->Subscribe(this, [this](const std::string& line) { AddChatLine(line); });
    CharacterCounters::ScoreAdded->Subscribe(this, [this](CharacterMotor* c, int score) {
        if (c) AddTeamScore(score, c->myTeam);
    });
    MultiplayerController::MasterClientChanged->Subscribe(this, [this] {
        if (Network* net = Network::Current(); net && net->isMasterClient()) SyncTeamScore();
    });
    MultiplayerController::LostInMatch->Subscribe(this, [this](bool& handled) {
        if (handled || IsInMainMenu()) return;
        handled = true;
        JustGoToMainMenu();
    });
    RegisterNetworkTemplates();
}

void GameController::RegisterNetworkTemplates() {
    using netservice::NetworkCreator;
    using netservice::NetworkTemplates;
    const DataModel* data = DataModel::instance;
    if (!data) return;
    // Characters are instantiated under their shop id, bodyguards under their object name.
    for (const auto& ref : data->Players)
        if (const engine::GameObject* o = ref.get())
            if (const auto* item = o->GetComponent<ShopItem>(); item && !item->id.empty())
                NetworkTemplates::Register(item->id, {NetworkCreator::AnyPlayer, CharacterBudget, "character"});
    for (const auto& ref : data->Bodyguards)
        if (const engine::GameObject* o = ref.get())
            NetworkTemplates::Register(o->name, {NetworkCreator::AnyPlayer, BodyguardBudget, "bodyguard"});
    NetworkTemplates::Register(ZombieTemplate, {NetworkCreator::Master, ZombieBudget, "zombie"});
    // Sandbox items are room objects, made by the master only, under "Inventory/<template>".
    for (const InventoryCategory& c : data->InventoryCategories)
        for (const auto& ref : c.items)
            if (const engine::GameObject* o = ref.get())
                NetworkTemplates::Register("Inventory/" + o->name, {NetworkCreator::Master, SandboxItemBudget, "sandbox"});
    // Each character has a bot of its own ("<id>Bot"), which only the master runs.
    for (const std::string& bot : BotTemplates())
        NetworkTemplates::Register(bot, {NetworkCreator::Master, BotBudget, "bot"});
}

// Lists only bots whose template exists, so a character without one is skipped: the id "Scout"
// gives "ScoutBot" if there is such a template.
std::vector<std::string> GameController::BotTemplates() {
    std::vector<std::string> out;
    const DataModel* data = DataModel::instance;
    if (!data) return out;
    for (const auto& ref : data->Players)
        if (const engine::GameObject* o = ref.get())
            if (const auto* item = o->GetComponent<ShopItem>(); item && !item->id.empty())
                if (const std::string bot = item->id + BotTemplateSuffix; engine::Templates::Exists(bot)) out.push_back(bot);
    return out;
}

void GameController::Start() { StartRoutine(StartRoutineBody()); }

double GameController::NetworkTime() const {
    Network* net = Network::Current();
    return net ? net->time() : 0.0;
}

// The largest room is 20; a room without a sane limit takes no newcomers.
void GameController::ApplyRoomLimits() {
    Network* net = Network::Current();
    if (!net || !net->room()) return;
    const auto* room = net->room();
    const int players = static_cast<int>(room->PlayerCount());
    const int limit = room->MaxPlayers();
    // A limit of 0 closes the room whatever its player count; with the maximum of 20, a limit of
    // 24 does too, even with two players inside.
    if ((players > MaxRoomPlayers || limit > MaxRoomPlayers || limit == 0) && room->IsOpen()) net->SetRoomOpen(false);
}

engine::Routine GameController::StartRoutineBody() {
    ApplyRoomLimits();
    teamScores = {};
    playerConfigData->SelectedSkinIndex = StorageController::SelectedPlayer();
    co_await engine::NextFrame();
    // Team modes ask for the team panel unless a side is chosen already (on the command line);
    // the other modes play at once with no team.
    const bool teamChosen = MultiplayerController::playerSelectedTeamID.get() != TeamID::None || OurPlayer;
    if (IsTeamMode()) {
        if (!teamChosen) {
            waitingForTeam = true;
            TeamJoiningRequested->Raise();
        } else if (!OurPlayer) {
            // A side chosen before the match (the room browser's team-fight panel) joins at once.
            MultiplayerController::JoinToTeam(MultiplayerController::playerSelectedTeamID.get());
        }
    } else {
        MultiplayerController::JoinToTeam(TeamID::None);
    }
    StartRoutine(StartTimeRoutine());
}

bool GameController::ReadStartTime() {
    Network* net = Network::Current();
    if (!net || !net->room()) return false;
    const netservice::Table& props = net->room()->properties;
    auto it = props.find(StartTimeKey);
    if (it == props.end()) return false;
    const double* st = it->second.Get<double>();
    if (!st) return false;
    gameStartTime = *st;
    // Lets Update start following the match clock, so gameStartTime must be set first.
    isJoinedRoom = true;
    return true;
}

// Written only while the room has none, so every peer keeps the first start time.
void GameController::WriteStartTime() {
    Network* net = Network::Current();
    if (!net) return;
    netservice::Table props;
    props[StartTimeKey] = netservice::Value(net->time());
    // The write is conditional: the empty value stands for a missing key, so when two peers write
    // at once only the first takes effect.
    netservice::Table expected;
    expected[StartTimeKey] = netservice::Value();
    net->SetRoomProperties(props, expected);
}

engine::Routine GameController::StartTimeRoutine() {
    // Gives the clock up to 300 frames to leave 0, about 5 seconds at 60 frames a second, since a
    // start time written earlier would be 0.
    for (int i = 0; i < 300 && NetworkTime() < 0.0001; ++i) co_await engine::NextFrame();
    Network* net = Network::Current();
    if (net && net->isMasterClient() && !ReadStartTime()) WriteStartTime();
    // The property may come back from the room some frames after a write, so it is polled. Any
    // peer, not only the master, writes again every StartTimeRewriteFrames frames, which covers a
    // master that left before writing.
    for (int i = 1;; ++i) {
        if (ReadStartTime()) co_return;
        if (i % StartTimeRewriteFrames == 0) WriteStartTime();
        co_await engine::NextFrame();
    }
}

void GameController::OnCompletlyConnected() {
    waitingForTeam = false;
    StartRoutine(CreateCharacterWhenTimeKnown());
}

engine::Routine GameController::CreateCharacterWhenTimeKnown() {
    co_await engine::Until([this] { return NetworkTime() >= CharacterCreationNetworkTime; });
    // Tested again after the wait: TeamJoined may have come twice and started two of these
    // routines.
    if (!OurPlayer) CreateOurPlayer();
}

void GameController::CreateOurPlayer() {
    if (OurPlayer) return;
    Network* net = Network::Current();
    ArenaScript* arena = ArenaScript::instance;
    DataModel* data = DataModel::instance;
    if (!net || !arena) {
        engine::Log::Error("the local character needs a network and a map");
        return;
    }
    const TeamID team = MultiplayerController::playerSelectedTeamID;
    engine::Transform* point = SpawnSight::Choose(nullptr, team);
    const engine::Vector3 at = point ? point->position() : engine::Vector3{};
    // Facing the way the spawn point faces, not the identity rotation: the first picture of a
    // match looks into the map, whatever the point's heading.
    const engine::Quaternion facing =
        point ? engine::Quaternion::Euler(0, point->eulerAngles().y, 0) : engine::Quaternion::identity();
    // Only names the catalogue knows become characters.
    std::string id = StorageController::SelectedPlayer();
    if (data && !data->IsPlayerId(id)) id = data->FirstPlayerId();
    engine::GameObject* character = net->Instantiate(id, at, facing, 0,
                                                     {netservice::Value(static_cast<std::uint8_t>(team))});
    if (!character) {
        engine::Log::Error("the character \"", id, "\" could not be created");
        return;
    }
    OurPlayer = character->GetComponent<CharacterMotor>();
    character->name = OurPlayerName;
    net->SetNickname(StorageController::PlayerName());
    if (OurPlayer) OurPlayerCreated->Raise(OurPlayer.get());
}

void GameController::OnOtherPlayerConnected(engine::GameObject* otherPlayer) {
    auto* motor = otherPlayer ? otherPlayer->GetComponent<CharacterMotor>() : nullptr;
    if (!motor) return;
    // A second event for the same character must not add it twice, or AllPlayers would count its
    // score twice.
    for (auto& p : OtherPlayers)
        if (p.get() == motor) return;
    OtherPlayers.emplace_back(motor);
    NewPlayerJoined->Raise(motor);
    if (OurPlayer) OurPlayer->OnNewPlayerJoined();
    // A newcomer hears the state of the bots this peer runs as it hears our player's.
    if (!motor->isBot)
        for (auto& p : OtherPlayers)
            if (CharacterMotor* bot = p.get(); bot && bot != motor && bot->isBot && bot->IsMine()) bot->OnNewPlayerJoined();
    if (Network* net = Network::Current(); net && net->isMasterClient()) SyncTeamScore();
}

void GameController::OnOtherPlayerDisconnected(CharacterMotor* otherPlayer) {
    // Raised before the removal, so listeners still find the player in OtherPlayers. The removal
    // also drops references whose character is already gone.
    PlayerDisconnected->Raise(otherPlayer);
    std::erase_if(OtherPlayers, [otherPlayer](const engine::Ref<CharacterMotor>& p) {
        return !p || p.get() == otherPlayer;
    });
}

CharacterMotor* GameController::OurCharacter() const { return OurPlayer.get(); }

std::vector<CharacterMotor*> GameController::AllPlayers() const {
    std::vector<CharacterMotor*> all;
    for (auto& p : OtherPlayers)
        if (p) all.push_back(p.get());
    if (OurPlayer) all.push_back(OurPlayer.get());
    return all;
}

// teamA_Color is the colour of the viewer's side, not of TeamA: to a player who chose TeamB, TeamB
// shows in teamA_Color. It compares with the chosen side, so it works before the character exists.
engine::Color GameController::GetTeamColor(TeamID team) const {
    if (gameType() == GameMode::Sandbox) return engine::Color::white();
    if (team == TeamID::None) return engine::Color{1, 0, 1, 1};
    DataModel* data = DataModel::instance;
    if (!data) return engine::Color::white();
    return team == MultiplayerController::playerSelectedTeamID.get() ? data->teamA_Color : data->teamB_Color;
}

// TeamID::None is nobody's side, so in modes without teams everyone is an opponent, even to a
// player who also has None.
bool GameController::IsTeamMate(TeamID team) const {
    return OurPlayer && team != TeamID::None && team == OurPlayer->myTeam;
}

engine::Color GameController::GetTemRelColor(TeamID team) const {
    DataModel* data = DataModel::instance;
    if (!data) return engine::Color::white();
    return IsTeamMate(team) ? data->teamA_Color : data->teamB_Color;
}

bool GameController::IsInMainMenu() { return engine::SceneManager::GetActiveScene().name == "MainMenu"; }

void GameController::GoToMainMenu() {
    if (IsInMainMenu()) return;
    // Tells the session before the scene changes; OnDestroy makes the same call when this object
    // goes, so it must bear a second one.
    MultiplayerController::OnGameSceneLeave();
    engine::SceneManager::LoadScene("MainMenu");
}

void GameController::JustGoToMainMenu() { engine::SceneManager::LoadScene("MainMenu"); }

void GameController::Update() {
    if (isJoinedRoom) CheckMatchEndTime();
    if (!ChatMessages.empty() && Chat::Age(ChatMessages, engine::Time::deltaTime())) ChatChanged->Raise();
}

void GameController::AddChatLine(const std::string& msg) {
    Chat::AddLine(ChatMessages, msg);
    ChatChanged->Raise();
}

void GameController::CheckMatchEndTime() { CheckMatchEndTimeAt(NetworkTime()); }

// A clock not in sync yet reads a time before "st": that is the start of match 0, not a match
// counted back from "st", so no peer sees an end that the others do not.
void GameController::CheckMatchEndTimeAt(double t) {
    const double duration = gameConfigData->levelDuration;
    if (!(duration > 0)) return;
    const double e = std::max(0.0, t - gameStartTime);
    matchIndex = static_cast<int>(std::floor(e / duration));
    if (prevMatchIndex < 0) prevMatchIndex = matchIndex;
    TimeUntilTheEndOfLevel = duration - (static_cast<double>(static_cast<float>(e)) - duration * matchIndex);
    if (matchIndex == prevMatchIndex) return;
    prevMatchIndex = matchIndex;
    // Sandbox play is never interrupted.
    if (gameType() == GameMode::Sandbox) {
        RequestInterstitial();
        return;
    }
    // Nor are the survival's waves: they run on until our player falls, and his end window
    // (not a final table) follows his death.
    if (gameType() == GameMode::ZombieSurvival) return;
    OnMatchEnded();
}

void GameController::OnMatchEnded() {
    finalTeamScores = teamScores;
    ++matchesFinished;
    // The controls, cameras and the game window (final table) hear it.
    MatchFinidhed->Raise();
    StartRoutine(EndOfMatchRoutine());
    if (OurPlayer) OurPlayer->EnterPauseMode();
    // The others' players stop at this instant too: the master must not hand one a flag or let
    // a bot shoot him before his own word of the pause arrives.
    const double duration = gameConfigData->levelDuration;
    const double endInstant = duration > 0 ? gameStartTime + duration * matchIndex : NetworkTime();
    for (auto& p : OtherPlayers)
        if (CharacterMotor* c = p.get()) c->OnMatchEndedAt(endInstant);
}

engine::Routine GameController::EndOfMatchRoutine() {
    co_await engine::Seconds(EndOfMatchResetDelay);
    if (gameType() != GameMode::TeamFight) co_return;
    // The master is looked up after the delay, so if it changed meanwhile the new one does the
    // reset, and the other peers send nothing.
    Network* net = Network::Current();
    if (!net || !net->isMasterClient()) co_return;
    teamScores = {};
    SyncTeamScore();
}

// The next match ends at the clock's next boundary, however long the table stayed open.
void GameController::OnClickPlayAgain() {
    if (OurPlayer) {
        OurPlayer->OutFromPauseMode();
        OurPlayer->ResetOnPlayAgain();
    }
    ContinueMatch->Raise();
}

void GameController::RequestInterstitial() { InterstitialRequested->Raise(); }

void GameController::OnPlayerKilled(CharacterMotor* player) {
    if (!player) return;
    // Our player, and the bots this peer runs (the master's), are credited here; the pop-ups
    // are our player's only.
    if (CharacterMotor* me = OurPlayer.get()) Credit(*me, *player, true);
    for (auto& other : OtherPlayers)
        if (CharacterMotor* bot = other.get(); bot && bot->isBot && bot->IsMine()) Credit(*bot, *player, false);
}

void GameController::Credit(CharacterMotor& me, CharacterMotor& player, bool ourPlayer) {
    auto* counters = me.GetComponent<CharacterCounters>();
    if (&player == &me) {
        if (ourPlayer) PlayerKilled->Raise();
        if (counters) counters->HandleMyDeath();
        return;
    }
    // No player killed it (a damage zone): no kill and no assist for anyone.
    const int myId = me.ViewId();
    if (myId == 0 || !counters || player.lastKillerId() == 0) return;
    if (player.lastKillerId() == myId) {
        if (me.lastKillerId() == player.ViewId()) {
            // The counters travel before the 12 points; they are sent once more with them, so
            // the other peers' lists agree with the team score at once.
            if (ourPlayer) PlayerMakeRevenge->Raise();
            counters->HandleRevenge();
            counters->AddScore(RevengeScoreReward);
            counters->SynsProps();
        } else {
            if (ourPlayer) PlayerMakeKill->Raise();
            counters->AddScore(KillScoreReward);
            counters->HandleMakeKill();
        }
        return;
    }
    if (std::find(player.myDamagers().begin(), player.myDamagers().end(), myId) != player.myDamagers().end()) {
        if (ourPlayer) PlayerMakeKillAssist->Raise();
        counters->AddScore(KillAssistScoreReward);
        counters->HandleMakeKillAssist();
    }
}

void GameController::AddTeamScore(int score, TeamID team) {
    if (gameType() != GameMode::TeamFight) return;
    Network* net = Network::Current();
    if (net && net->inRoom() && !net->isMasterClient()) {
        // Our player's points go to the master, whose pair comes back to everyone.
        if (auto* view = GetComponent<netservice::NetworkView>(); view && score > 0 && score <= 255)
            view->RPC("AddTeamScoreR", RpcTarget::MasterClient, static_cast<std::uint8_t>(score));
        return;
    }
    if (team == TeamID::TeamB) teamScores.TeamBScore += score;
    else if (team == TeamID::TeamA) teamScores.TeamAScore += score;
    else return;
    SyncTeamScore();
}

void GameController::ResetTeamScore() {
    Network* net = Network::Current();
    if (!net || !net->isMasterClient()) return;
    teamScores = {};
    SyncTeamScore();
}

void GameController::SyncTeamScore() {
    using engine::GeneralUtils;
    auto* view = GetComponent<netservice::NetworkView>();
    if (!view) return;
    // Totals travel as 16-bit values, whose largest is 32767. RpcTarget::All includes this peer,
    // so TeamScoresChanged is raised here too, by the handler.
    view->RPC("SyncTeamScoreR", RpcTarget::All, GeneralUtils::ShortIt(static_cast<float>(teamScores.TeamAScore)),
              GeneralUtils::ShortIt(static_cast<float>(teamScores.TeamBScore)));
}

// Replaces the pair instead of adding to it, so hearing the same call twice leaves the same
// totals.
void GameController::SyncTeamScoreR(std::int16_t teamAScore, std::int16_t teamBscore) {
    teamScores.TeamAScore = teamAScore;
    teamScores.TeamBScore = teamBscore;
    TeamScoresChanged->Raise();
}

// On the master: a member's points, for the team its character is on as the master sees it,
// and only in the steps a kill, an assist or a revenge gives.
void GameController::AddTeamScoreR(std::uint8_t score, const netservice::NetworkMessageInfo& info) {
    Network* net = Network::Current();
    if (!net || !net->isMasterClient() || gameType() != GameMode::TeamFight) return;
    if (score != KillScoreReward && score != KillAssistScoreReward && score != RevengeScoreReward) {
        engine::Log::Warning("team scores: actor ", info.sender, " reported ", int(score), " points; ignored");
        return;
    }
    for (CharacterMotor* p : AllPlayers()) {
        netservice::NetworkView* v = p->photonView();
        if (p->isBot || !v || v->ownerActor() != info.sender) continue;
        AddTeamScore(score, p->myTeam);
        return;
    }
    engine::Log::Warning("team scores: actor ", info.sender, " reported points and has no character here; ignored");
}

int GameController::GetTeamScore(TeamID team) const {
    if (team == TeamID::TeamB) return teamScores.TeamBScore;
    if (team == TeamID::TeamA) return teamScores.TeamAScore;
    return -1;
}

int GameController::MyTeamScore() const {
    if (!OurPlayer) return -1;
    int sum = 0;
    for (CharacterMotor* p : AllPlayers())
        if (p->myTeam == OurPlayer->myTeam) sum += p->score();
    return sum;
}

int GameController::OtherTeamScore() const {
    if (!OurPlayer) return -1;
    int sum = 0;
    for (CharacterMotor* p : AllPlayers())
        if (p->myTeam != OurPlayer->myTeam) sum += p->score();
    return sum;
}

void GameController::OnDestroy() {
    gameConfigData->savedGame.clear();
    CancelInvoke();
    MultiplayerController::OnGameSceneLeave();
    // Cleared only while they still point here: another controller may have taken them over in its
    // Awake before this one is destroyed.
    if (instance.get() == this) instance = nullptr;
    if (current.get() == this) current = nullptr;
    WeaponsMatch::running = false;
}

}  // namespace game
