// Runs the match on this peer: applies the room's limits, agrees on the start time "st"
// with the other peers, creates the local character once the player has joined, keeps the
// other players' characters, answers team and colour queries and leads back to the menu.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/WorldLocal.h"
#include "game/character/CharacterMatch.h"
#include "game/match/ChatMessage.h"
#include "game/data/GameConfigData.h"
#include "game/data/GameEnums.h"
#include "game/data/PlayerConfigData.h"
#include "netservice/client/NetworkMessageInfo.h"

namespace game {

class CharacterMotor;

struct TeamsScores {
    int TeamAScore = 0;
    int TeamBScore = 0;
};

// The characters read it through CharacterMatch (globalScaleKoeff and IsTeamMode live there).
class GameController : public engine::Behaviour, public CharacterMatch {
    ENGINE_COMPONENT(GameController, engine::Behaviour)

    static inline engine::WorldLocal<GameController*> instance{nullptr};
    static inline engine::WorldLocal<GameConfigData> gameConfigData{};
    static inline engine::WorldLocal<PlayerConfigData> playerConfigData{};
    static inline engine::WorldLocal<bool> isMobile{false};

    static inline engine::WorldLocal<engine::Event<CharacterMotor*>> OurPlayerCreated;
    static inline engine::WorldLocal<engine::Event<CharacterMotor*>> NewPlayerJoined;
    static inline engine::WorldLocal<engine::Event<CharacterMotor*>> PlayerDisconnected;
    static inline engine::WorldLocal<engine::Event<>> PlayerKilled;
    static inline engine::WorldLocal<engine::Event<>> ContinueMatch;
    static inline engine::WorldLocal<engine::Event<>> MatchFinidhed;
    // Team modes: the match screen opens its team panel; the player joins from there.
    static inline engine::WorldLocal<engine::Event<>> TeamJoiningRequested;
    // Our player was credited with a kill, an assist or a revenge.
    static inline engine::WorldLocal<engine::Event<>> PlayerMakeKill;
    static inline engine::WorldLocal<engine::Event<>> PlayerMakeKillAssist;
    static inline engine::WorldLocal<engine::Event<>> PlayerMakeRevenge;
    // The team scores changed (a received pair, or a reset).
    static inline engine::WorldLocal<engine::Event<>> TeamScoresChanged;
    // An interstitial advertisement is due (the sandbox at each boundary, the final tables);
    // the advertising layer listens once it is there.
    static inline engine::WorldLocal<engine::Event<>> InterstitialRequested;
    // A chat line came or went: the game window draws ChatMessages again.
    static inline engine::WorldLocal<engine::Event<>> ChatChanged;

    static constexpr int MaxRoomPlayers = 20;
    static constexpr int StartTimeRewriteFrames = 30;
    static constexpr double CharacterCreationNetworkTime = 1.0;
    static constexpr const char* StartTimeKey = "st";
    static constexpr const char* OurPlayerName = "------OUR_PLAYER------";
    static constexpr int KillScoreReward = 10;
    static constexpr int KillAssistScoreReward = 3;
    static constexpr int RevengeScoreReward = 12;
    static constexpr float EndOfMatchResetDelay = 0.82f;

    std::vector<engine::Ref<CharacterMotor>> OtherPlayers;
    engine::Ref<CharacterMotor> OurPlayer;
    // OurPlayer for readers that do not include the motor (character/CharacterReads.h).
    CharacterMotor* OurCharacter() const;
    double TimeUntilTheEndOfLevel = 0;
    CameraMode cameraMode = CameraMode::FPS;
    TeamsScores teamScores;
    bool isJoinedRoom = false;
    double gameStartTime = 0;
    bool waitingForTeam = false;  // the team panel was asked for and no team is chosen yet
    int prevMatchIndex = -1, matchIndex = -1;
    // The team scores as the last match ended (the master's reset may arrive before a table reads them).
    TeamsScores finalTeamScores;
    // Matches that ended on this peer since the scene started.
    int matchesFinished = 0;
    // The chat's lines on this peer, oldest first (kill lines of every death here).
    std::vector<ChatMessage> ChatMessages;

    // When created: becomes the instance and the characters' match.
    void Awake() override;
    // Before the first frame: room limits, scores, then the start-time agreement.
    void Start() override;
    // On the scene change: leaves the room.
    void OnDestroy() override;
    // Each frame: the match clock.
    void Update() override;

    double NetworkTime() const;
    void OnCompletlyConnected();
    void CreateOurPlayer();
    void OnOtherPlayerConnected(engine::GameObject* otherPlayer);
    void OnOtherPlayerDisconnected(CharacterMotor* otherPlayer);
    std::vector<CharacterMotor*> AllPlayers() const;
    std::vector<CharacterMotor*> AllPlayersNotDublicated() const { return AllPlayers(); }

    // The match clock against the network time `t`; a boundary ends the match on this peer.
    void CheckMatchEndTime();
    void CheckMatchEndTimeAt(double t);
    // Our player's credit for a death (on every peer, for every character that dies).
    void OnPlayerKilled(CharacterMotor* player);
    // `me` (our player, or a bot of ours) is credited for the death of `player`.
    void Credit(CharacterMotor& me, CharacterMotor& player, bool ourPlayer);
    void OnClickPlayAgain();
    void RequestInterstitial();
    // A line for the chat (its markup as given), shown for 30 s, at most five at a time.
    void AddChatLine(const std::string& msg);

    void AddTeamScore(int score, TeamID team);
    void ResetTeamScore();
    void SyncTeamScore();
    int GetTeamScore(TeamID team) const;
    int MyTeamScore() const;
    int OtherTeamScore() const;
    // Remote-call handlers (the wire names equal the method names): the master's pair, and a
    // member's points reported to the master.
    void SyncTeamScoreR(std::int16_t teamAScore, std::int16_t teamBscore);
    void AddTeamScoreR(std::uint8_t score, const netservice::NetworkMessageInfo& info);

    engine::Color GetTeamColor(TeamID team) const;
    engine::Color TeamColor(TeamID team) const override { return GetTeamColor(team); }
    bool IsTeamMate(TeamID team) const override;
    CameraMode CurrentCameraMode() const override { return cameraMode; }
    const std::vector<engine::Ref<CharacterMotor>>& OtherCharacters() const override { return OtherPlayers; }
    engine::Color GetTemRelColor(TeamID team) const;
    static bool IsInMainMenu();
    void GoToMainMenu();
    void JustGoToMainMenu();

    static GameMode gameType();
    // The templates peers may create over the network in a match: the catalogue's characters
    // (one live per player), bodyguards (one called, one still dying) and the master's
    // zombies and bots. Projectiles and effects never are: every peer takes its own from the pool.
    static void RegisterNetworkTemplates();
    static constexpr int CharacterBudget = 1;
    static constexpr int BodyguardBudget = 2;
    // Survival zombies are the master's room objects: a whole wave of them live at once.
    static constexpr const char* ZombieTemplate = "Zombie";
    static constexpr int ZombieBudget = 12;
    // Placed sandbox items, all room objects of the master: more than any map allows.
    static constexpr int SandboxItemBudget = 400;
    // Shooter bots fill a room of 20 beside the one player who runs them.
    static constexpr const char* BotTemplateSuffix = "Bot";
    static constexpr int BotBudget = MaxRoomPlayers - 1;
    // The bot templates of the catalogue's characters that exist.
    static std::vector<std::string> BotTemplates();

private:
    engine::Routine StartRoutineBody();
    engine::Routine StartTimeRoutine();
    engine::Routine CreateCharacterWhenTimeKnown();
    engine::Routine EndOfMatchRoutine();
    void OnMatchEnded();
    void ApplyRoomLimits();
    bool ReadStartTime();
    void WriteStartTime();
};

}  // namespace game
