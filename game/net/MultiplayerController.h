// The one object that talks to the room service about sessions: connects with the game's
// version, joins the lobby, creates rooms with the game's properties, joins rooms at random or
// by name, loads the map scene of the room it joined and remembers the player's choices for the
// next room. It lives from the first scene to the end of the program; offline play goes
// through the same operations on the service's local room.
#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/WorldLocal.h"
#include "game/data/GameEnums.h"
#include "netservice/protocol/Enums.h"
#include "netservice/protocol/Records.h"
#include "engine/core/RandomSeeds.h"

namespace netservice {
class Network;
}

namespace game {

class MultiplayerController : public engine::Behaviour {
    ENGINE_COMPONENT(MultiplayerController, engine::Behaviour)

    static constexpr int MaxRoomPlayers = 20;
    static constexpr int DefaultRoomPlayers = 13;         // a limit outside 1..20 creates this
    static constexpr double BackgroundKeepAliveSeconds = 38;
    static constexpr const char* MenuScene = "MainMenu";

    static inline engine::WorldLocal<MultiplayerController*> instance{nullptr};

    // The connection could not be started, or it failed before the service greeted us.
    engine::Event<> ConnectionFailed;
    // Joining a room by name failed, or the joined room named no map we know.
    engine::Event<> NetworkJoinRoomFailed;
    engine::Event<> NetworkCreateRoomFailed;
    static inline engine::WorldLocal<engine::Event<>> NetworkConnected;
    static inline engine::WorldLocal<engine::Event<>> MasterClientChanged;
    static inline engine::WorldLocal<engine::Event<>> JoinedToLobby;
    // A line of the connection log, for the room browser's log label.
    static inline engine::WorldLocal<engine::Event<const std::string&>> LogPrinted;
    // The session sits below the match and tells it through these: the local player has a
    // team (JoinToTeam), and the connection was lost; a running match sets `handled` once it
    // leads back to the menu.
    static inline engine::WorldLocal<engine::Event<>> TeamJoined;
    static inline engine::WorldLocal<engine::Event<bool&>> LostInMatch;

    int networkGameVersion = 2;  // its decimal text is the version given to the service
    // The mode of the next room and of the room in progress.
    static inline engine::WorldLocal<GameMode> gameType{GameMode::PvP};
    MapID selectedMapID = MapID::Farm;
    std::string newGameRoomName;
    std::string password;  // for the next room created only
    // The team the local player chose; None outside team modes and after a match scene is left.
    static inline engine::WorldLocal<TeamID> playerSelectedTeamID{TeamID::None};
    int MAX_PLAYER_COUNT = 10;
    // Why the last join by name failed (WrongPassword: the service refused the password).
    netservice::ErrorCode lastJoinError = netservice::ErrorCode::Ok;
    // Shooter bots the next offline room is filled with: the menu's offline button sets
    // OfflineMenuBots, a match from the command line its own count (0 unless asked).
    static inline engine::WorldLocal<int> offlineBots{0};
    static constexpr int OfflineMenuBots = 5;
    // --bots: the count that stands instead of the menu's; -1 when not given.
    static inline engine::WorldLocal<int> requestedBots{-1};

    unsigned NetworkGameVersion() const { return static_cast<unsigned>(networkGameVersion); }
    // The largest room the menus offer: the scene's MAX_PLAYER_COUNT, which a creation's own
    // limit does not change (a 4-player room must not cap the next one at 4).
    int RoomSizeLimit() const { return roomSizeLimit_; }

    // When created: the first one becomes the instance and survives scene loads, a later one
    // destroys its object; both ask the service to keep the connection 38 s in the background.
    void Awake() override;
    // Before the first frame: no team chosen.
    void Start() override;
    void OnDestroy() override;

    // Starts the session, or only rejoins the lobby when the service is connected already.
    void ConnectToNetwork();
    void DisconnectFromNetwork();
    // Switches the service to its local room without a server; room operations then act on it.
    void StartOfflineMode();
    // Any open, password-free room of the current mode and player limit; none: a new room.
    void JoinRandomTeamFight();
    void JoinRandomRoom();
    // The room of exactly this name; a private room also needs its password, which the server checks.
    void JoinRandomRoomWithThisName(const std::string& roomName, const std::string& roomPassword = "");
    void CreateRoom(const std::string& roomname, int maxPlayers, const std::string& roomPassword);
    void CreateRoom(const std::string& roomname, std::uint8_t maxPlayers, bool isSavedGame);
    void CreateRoomWithSelectedParams(bool isSavedGame);
    // Loads the map's scene for the room; a map without a scene leaves the room instead.
    void LoadLocation(MapID mapID);

    // Stores the team and lets the match create the local character.
    static void JoinToTeam(TeamID team);
    // Clears the chosen team and leaves the room unless the connection is already going away.
    static void OnGameSceneLeave();

    // The limit a room is created with: `requested` when it lies in 1..20, else 13.
    static int RoomPlayerLimit(int requested);
    // "Game" and a number in 1..9998.
    std::string GenerateRoomName();

private:
    struct CreateRequest {
        std::string name;
        netservice::RoomOptions options;
        netservice::Table properties;
        std::string password;
        bool nameTyped = false;  // the player chose it; a taken name is then his to change
    };
    enum class AfterDisconnect { Nothing, Connect, GoOffline };

    netservice::Network* Net() const;
    static void PrintLog(const std::string& line);
    void StartConnecting(bool offline);
    void SendCreate(const CreateRequest& request);
    void LeaveRoomWithMessage(const std::string& message);

    void OnConnected();
    void OnConnectedToMaster();
    void OnJoinedLobby();
    void OnJoinedRoom();
    void OnCreateRoomFailed(netservice::ErrorCode code, const std::string& message);
    void OnJoinRoomFailed(netservice::ErrorCode code, const std::string& message);
    void OnJoinRandomFailed(netservice::ErrorCode code, const std::string& message);
    void OnDisconnected(netservice::DisconnectCause cause);
    void OnRoomPropertiesChanged(std::uint8_t settings);

    std::mt19937 random_{engine::RandomSeeds::Next()};
    bool connecting_ = false;  // a connection we started has not been greeted yet
    AfterDisconnect afterDisconnect_ = AfterDisconnect::Nothing;
    std::optional<CreateRequest> createWhenConnected_;
    std::optional<CreateRequest> lastCreate_;
    bool createRetried_ = false;
    std::string generatedName_;
    int roomSizeLimit_ = 10;
    bool returningToMenu_ = false;
};

}  // namespace game
