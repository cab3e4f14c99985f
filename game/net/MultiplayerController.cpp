/*
 * Drives the room-service session from the first connect to the map scene. Requests return at once
 * and their outcome arrives as Network events, which Awake subscribes to; the handlers then choose
 * the next step, from master to lobby and from a joined room to LoadLocation. Work that must wait
 * for a state change is parked: afterDisconnect_ names what follows the end of a session, and
 * createWhenConnected_ holds a room request until the master server is reached. The surviving
 * instance carries the choices for the next room from scene to scene.
 */
#include "game/net/MultiplayerController.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "game/data/EnumText.h"
#include "game/data/StorageController.h"
#include "game/net/RoomProps.h"
#include "netservice/client/Network.h"

namespace game {

using netservice::ClientState;
using netservice::DisconnectCause;
using netservice::ErrorCode;
using netservice::Network;
using netservice::Value;

ENGINE_REGISTER(MultiplayerController) {
    t.Field("networkGameVersion", &MultiplayerController::networkGameVersion).Range(0, 2147483647);
    t.Field("selectedMapID", &MultiplayerController::selectedMapID);
    t.Field("newGameRoomName", &MultiplayerController::newGameRoomName);
    t.Field("password", &MultiplayerController::password);
    t.Field("MAX_PLAYER_COUNT", &MultiplayerController::MAX_PLAYER_COUNT);
    t.Method("ConnectToNetwork", &MultiplayerController::ConnectToNetwork);
    t.Method("DisconnectFromNetwork", &MultiplayerController::DisconnectFromNetwork);
    t.Method("JoinRandomTeamFight", &MultiplayerController::JoinRandomTeamFight);
    t.Method("JoinRandomRoom", &MultiplayerController::JoinRandomRoom);
}

namespace {
bool InRoomOrEntering(ClientState s) {
    return s == ClientState::Joining || s == ClientState::Joined || s == ClientState::Leaving;
}
bool ReadyForRoomOps(ClientState s) { return s == ClientState::ConnectedToMaster || s == ClientState::InLobby; }
}  // namespace

// Static, so it reports through the world's LogPrinted event and needs no instance.
void MultiplayerController::PrintLog(const std::string& line) {
    engine::Log::Info(line);
    LogPrinted->Raise(line);
}

// Null when there is no current world. The public operations check for that; StartConnecting
// relies on its callers' check, and the session handlers run on events of the network itself.
Network* MultiplayerController::Net() const {
    engine::World* w = engine::World::Current();
    return w ? &Network::Of(*w) : nullptr;
}

void MultiplayerController::Awake() {
    Network* net = Net();
    if (net) net->SetKeepAliveInBackground(BackgroundKeepAliveSeconds);
    // A duplicate leaves before subscribing, so one session event is not handled twice.
    if (instance.get() && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    // Taken here because CreateRoom later overwrites MAX_PLAYER_COUNT. A scene value of 10 stays
    // 10, 50 becomes 20 and 0 becomes 1.
    roomSizeLimit_ = std::clamp(MAX_PLAYER_COUNT, 1, MaxRoomPlayers);
    engine::DontDestroyOnLoad(gameObject());
    if (!net) return;
    net->connectedEvent.Subscribe(this, [this] { OnConnected(); });
    net->connectedToMaster.Subscribe(this, [this] { OnConnectedToMaster(); });
    net->joinedLobby.Subscribe(this, [this] { OnJoinedLobby(); });
    net->joinedRoom.Subscribe(this, [this] { OnJoinedRoom(); });
    net->createRoomFailed.Subscribe(this, [this](ErrorCode c, const std::string& m) { OnCreateRoomFailed(c, m); });
    net->joinRoomFailed.Subscribe(this, [this](ErrorCode c, const std::string& m) { OnJoinRoomFailed(c, m); });
    net->joinRandomFailed.Subscribe(this, [this](ErrorCode c, const std::string& m) { OnJoinRandomFailed(c, m); });
    net->disconnected.Subscribe(this, [this](DisconnectCause cause) { OnDisconnected(cause); });
    net->masterClientSwitched.Subscribe(this, [](std::int32_t) { MasterClientChanged->Raise(); });
    net->roomPropertiesChanged.Subscribe(
        this, [this](const netservice::Table&, std::uint8_t settings) { OnRoomPropertiesChanged(settings); });
    // A loaded scene ends the return to the menu, so a later connection loss is reported to the
    // match again.
    if (engine::World* w = engine::World::Current())
        w->sceneLoaded.Subscribe(this, [this](const std::string&) { returningToMenu_ = false; });
}

void MultiplayerController::Start() {
    if (instance.get() == this) playerSelectedTeamID = TeamID::None;  // a copy on its way out changes nothing
}

void MultiplayerController::OnDestroy() {
    // A destroyed duplicate must not clear the pointer to the surviving instance.
    if (instance.get() == this) instance = nullptr;
}

// ---- connecting ----

void MultiplayerController::ConnectToNetwork() {
    // Acts by connection state: a connected service goes to the lobby, a closing one is followed
    // by a new connect from OnDisconnected, and a closed one starts connecting now.
    Network* net = Net();
    if (!net) return;
    const ClientState s = net->connectionState();
    if (ReadyForRoomOps(s)) {
        net->JoinLobby();
        return;
    }
    switch (s) {
    case ClientState::Connecting:
        return;  // already on its way; the outcome arrives as events
    case ClientState::Disconnecting:
        afterDisconnect_ = AfterDisconnect::Connect;  // the old session has to end first
        return;
    case ClientState::Disconnected:
        StartConnecting(false);
        return;
    default:
        engine::Log::Warning("ConnectToNetwork while ", netservice::ClientStateName(s), ": nothing to do");
    }
}

void MultiplayerController::StartOfflineMode() {
    Network* net = Net();
    if (!net) return;
    const ClientState s = net->connectionState();
    // From the closed state the switch happens now. From an online session it takes two passes:
    // this call parks GoOffline and disconnects, then OnDisconnected calls it again and finds the
    // state Disconnected.
    if (s == ClientState::Disconnected) return StartConnecting(true);
    if (net->offlineMode() && s != ClientState::Disconnecting) return;  // the local room is there already
    // Online (or still closing): the mode switches once the session has ended.
    afterDisconnect_ = AfterDisconnect::GoOffline;
    if (s != ClientState::Disconnecting) net->Disconnect();
}

// Expects a network and a closed session; both callers check for these first. The version text and
// nickname are prepared before either kind of connect.
void MultiplayerController::StartConnecting(bool offline) {
    Network* net = Net();
    const std::string version = std::to_string(NetworkGameVersion());
    net->SetNickname(StorageController::PlayerName());
    bool started;
    if (offline) {
        engine::Log::Info("Offline mode");
        // Switching the mode on connects at once; a mode already on needs the connect asked for.
        started = net->offlineMode() ? net->ConnectUsingSettings(version) : net->SetOfflineMode(true);
    } else {
        // The local mode has to be off first, or the connect below would open the local session
        // instead of reaching the server.
        if (net->offlineMode()) net->SetOfflineMode(false);
        PrintLog("Connecting... " + version);
        started = net->ConnectUsingSettings(version);
    }
    connecting_ = started;
    if (!started) {
        engine::Log::Warning("the connection to the room service could not be started");
        // No session is coming that could send the parked room request, so it is dropped before
        // listeners hear of the failure.
        createWhenConnected_.reset();
        ConnectionFailed.Raise();
    }
}

void MultiplayerController::DisconnectFromNetwork() {
    Network* net = Net();
    if (!net) return;
    // Both parked plans are cleared before the disconnect, so OnDisconnected finds nothing to
    // carry on with and the player's wish to leave stands.
    afterDisconnect_ = AfterDisconnect::Nothing;
    createWhenConnected_.reset();
    net->Disconnect();
}

// ---- rooms ----

int MultiplayerController::RoomPlayerLimit(int requested) {
    // A limit of 4 is kept, while 0 or 25 gives 13: a value out of range falls back to the default
    // and is not clamped to the nearest bound.
    return requested >= 1 && requested <= MaxRoomPlayers ? requested : DefaultRoomPlayers;
}

// Both bounds are included. Two peers can draw the same number; OnCreateRoomFailed answers that
// with one fresh name.
std::string MultiplayerController::GenerateRoomName() {
    std::uniform_int_distribution<int> number(1, 9998);
    return "Game" + std::to_string(number(random_));
}

// Passes its arguments on through the fields that CreateRoomWithSelectedParams reads. Mode and map
// are not arguments: they come from gameType and selectedMapID as they stand.
void MultiplayerController::CreateRoom(const std::string& roomname, int maxPlayers, const std::string& roomPassword) {
    password = roomPassword;
    MAX_PLAYER_COUNT = maxPlayers;
    newGameRoomName = roomname;
    CreateRoomWithSelectedParams(false);
}

void MultiplayerController::CreateRoom(const std::string& roomname, std::uint8_t maxPlayers, bool isSavedGame) {
    // The empty password makes this a public room, also when one was set in the field before.
    CreateRoom(roomname, static_cast<int>(maxPlayers), std::string());
    (void)isSavedGame;
}

void MultiplayerController::CreateRoomWithSelectedParams(bool isSavedGame) {
    (void)isSavedGame;
    engine::Log::Info("CreateRoomWithSelectedParams");
    // A name the player did not type is made afresh for every room.
    if (newGameRoomName.empty() || newGameRoomName == generatedName_) newGameRoomName = generatedName_ = GenerateRoomName();
    CreateRequest r;
    r.name = newGameRoomName;
    // Decides whether a taken name may be replaced. After "Game512" was generated, the field still
    // equals generatedName_ and the next room gets a new draw; a typed "Arena" differs, is kept
    // and counts as typed.
    r.nameTyped = newGameRoomName != generatedName_;
    // Mode and map travel as single bytes; OnJoinedRoom reads them back the same way and checks
    // them against the enums.
    r.properties[RoomProps::Mode] = Value(static_cast<std::uint8_t>(gameType.get()));
    r.properties[RoomProps::Map] = Value(static_cast<std::uint8_t>(selectedMapID));
    // The lobby learns only that the room is private; the server alone keeps the password.
    r.properties[RoomProps::Password] = Value(password.empty() ? "" : RoomProps::PrivateMark);
    r.password = password;
    // Cleared after both the private mark and the request have read it. A retry still has the
    // password, because it copies lastCreate_.
    password.clear();  // one room only
    // RoomPlayerLimit returns 1 to 20, so the narrowing loses nothing.
    r.options.maxPlayers = static_cast<std::uint8_t>(RoomPlayerLimit(MAX_PLAYER_COUNT));
    r.options.isOpen = true;
    r.options.isVisible = true;
    r.options.cleanupCacheOnLeave = true;
    r.options.lobbyKeys = RoomProps::LobbyKeys();
    // Gives this room its own single retry. The retry goes straight to SendCreate and skips this
    // reset, which keeps a run of taken names from looping.
    createRetried_ = false;
    SendCreate(r);
}

void MultiplayerController::SendCreate(const CreateRequest& r) {
    Network* net = Net();
    if (!net) return;
    // Remembered before anything is sent, since OnCreateRoomFailed builds its retry from it.
    lastCreate_ = r;
    // Parks the request when a state is coming in which OnConnectedToMaster can send it. A
    // disconnect with no planned follow-up does not count, because OnDisconnected would drop the
    // request without telling anyone; it goes on to CreateRoom, whose refusal raises the failure
    // event.
    const ClientState s = net->connectionState();
    // The offline room, a new session or the way out of the last room is still on its way.
    if (s == ClientState::Connecting || s == ClientState::Leaving ||
        (s == ClientState::Disconnecting && afterDisconnect_ != AfterDisconnect::Nothing)) {
        // There is one slot, so a later request replaces an earlier one that is still waiting.
        createWhenConnected_ = r;
        return;
    }
    if (!net->CreateRoom(r.name, r.options, r.properties, r.password)) {
        engine::Log::Warning("room \"", r.name, "\" not created: the service is ", netservice::ClientStateName(s));
        NetworkCreateRoomFailed.Raise();
    }
}

void MultiplayerController::JoinRandomTeamFight() {
    Network* net = Net();
    if (!net) return;
    // The filter uses the same keys and values that CreateRoomWithSelectedParams writes, so rooms
    // carrying the private mark do not match. When the search fails, OnJoinRandomFailed creates a
    // room.
    netservice::Table expected;
    expected[RoomProps::Mode] = Value(static_cast<std::uint8_t>(gameType.get()));
    expected[RoomProps::Password] = Value("");
    // Clamped before narrowing, as a plain cast would turn 300 into 44 and -1 into 255.
    const auto limit = static_cast<std::uint8_t>(std::clamp(MAX_PLAYER_COUNT, 0, 255));
    if (!net->JoinRandomRoom(expected, limit))
        engine::Log::Warning("JoinRandomTeamFight: the service is ", netservice::ClientStateName(net->connectionState()));
}

void MultiplayerController::JoinRandomRoom() {
    Network* net = Net();
    // Sends no filter, so the mode may differ from the menu's; OnJoinedRoom adopts the one the
    // room has.
    if (net && !net->JoinRandomRoom())
        engine::Log::Warning("JoinRandomRoom: the service is ", netservice::ClientStateName(net->connectionState()));
}

void MultiplayerController::JoinRandomRoomWithThisName(const std::string& roomName, const std::string& roomPassword) {
    Network* net = Net();
    if (!net) return;
    // Clears the reason left by an earlier join. A true result below means the request was sent;
    // success or refusal follows as an event.
    lastJoinError = ErrorCode::Ok;
    if (!net->JoinRoom(roomName, roomPassword)) {
        // Set before the event so that listeners can read why the join failed.
        lastJoinError = ErrorCode::NotInLobby;
        engine::Log::Warning("join of room \"", roomName, "\" not sent: the service is ",
                             netservice::ClientStateName(net->connectionState()));
        NetworkJoinRoomFailed.Raise();
    }
}

void MultiplayerController::LoadLocation(MapID mapID) {
    Network* net = Net();
    engine::World* w = engine::World::Current();
    if (!net || !w) return;
    // The number may come from another peer's room, so it is checked before its name becomes part
    // of a file path.
    if (!IsDefinedEnum<MapID>(static_cast<int>(mapID))) return LeaveRoomWithMessage("the room's map is unknown");
    const std::string scene = EnumName(mapID);
    std::error_code ec;
    // With an error code, a file system error reads as a missing scene and leads out of the room,
    // where the other overload would throw.
    if (!std::filesystem::exists(w->AssetPath("scenes/" + scene + ".json"), ec))
        return LeaveRoomWithMessage("the map " + scene + " has no scene in this version of the game");
    net->LoadLevel(scene);
}

void MultiplayerController::LeaveRoomWithMessage(const std::string& message) {
    engine::Log::Warning(message, "; leaving the room");
    lastJoinError = ErrorCode::InvalidArgument;
    // The room may be gone by now; the failure is raised either way, so the menus hear of it.
    if (Network* net = Net(); net && net->inRoom()) net->LeaveRoom();
    NetworkJoinRoomFailed.Raise();
}

void MultiplayerController::JoinToTeam(TeamID team) {
    // Stored first, because listeners of TeamJoined may read the chosen team.
    playerSelectedTeamID = team;
    TeamJoined->Raise();
}

void MultiplayerController::OnGameSceneLeave() {
    playerSelectedTeamID = TeamID::None;
    Network* net = Network::Current();
    if (!net) return;
    const ClientState s = net->connectionState();
    // In these states the room is closed or closing already, and a second request to leave would
    // come too late.
    if (s == ClientState::Disconnected || s == ClientState::Disconnecting || s == ClientState::Leaving) return;
    if (net->inRoom()) net->LeaveRoom();
}

// ---- session events ----

void MultiplayerController::OnConnected() {
    engine::Log::Info("Connected to the room service");
    NetworkConnected->Raise();
}

void MultiplayerController::OnConnectedToMaster() {
    connecting_ = false;
    Network* net = Net();
    if (createWhenConnected_) {
        CreateRequest r = std::move(*createWhenConnected_);
        // The slot is emptied before sending, because SendCreate may park the request again and a
        // later reset would erase it. The lobby is skipped on this path.
        createWhenConnected_.reset();
        return SendCreate(r);
    }
    net->JoinLobby();
}

void MultiplayerController::OnJoinedLobby() {
    PrintLog("JoinedLobby");
    JoinedToLobby->Raise();
}

void MultiplayerController::OnJoinedRoom() {
    Network* net = Net();
    const netservice::ClientRoom* room = net->room();
    if (!room) return;
    PrintLog("JoinedRoom " + room->name);
    // The room's mode, not the menu's: a random join plays what the room plays.
    if (const Value* md = room->Property(RoomProps::Mode)) {
        const auto mode = RoomProps::ReadByte(md);
        if (!mode || !IsDefinedEnum<GameMode>(*mode))
            return LeaveRoomWithMessage("room \"" + room->name + "\" has an unknown game mode " + md->ToString());
        gameType = static_cast<GameMode>(*mode);
    }
    const Value* mp = room->Property(RoomProps::Map);
    const auto map = RoomProps::ReadByte(mp);
    if (!map || !IsDefinedEnum<MapID>(*map))
        return LeaveRoomWithMessage("room \"" + room->name + "\" has an unknown map " + (mp ? mp->ToString() : "(none)"));
    LoadLocation(static_cast<MapID>(*map));
}

void MultiplayerController::OnCreateRoomFailed(ErrorCode code, const std::string& message) {
    // A generated name that happens to be taken gets one more try; a typed one is the player's.
    if (code == ErrorCode::RoomNameTaken && lastCreate_ && !lastCreate_->nameTyped && !createRetried_) {
        createRetried_ = true;
        newGameRoomName = generatedName_ = GenerateRoomName();
        engine::Log::Info("room name taken; trying ", newGameRoomName);
        // Copies the whole request, so options, properties, password and the untyped mark stay the
        // same and just the name changes.
        CreateRequest retry = *lastCreate_;
        retry.name = newGameRoomName;
        return SendCreate(retry);
    }
    engine::Log::Warning("CreateRoom failed: ", message);
    NetworkCreateRoomFailed.Raise();
}

void MultiplayerController::OnJoinRoomFailed(ErrorCode code, const std::string& message) {
    engine::Log::Warning("JoinRoom failed: ", message);
    LogPrinted->Raise("JoinRoom failed: " + message);
    lastJoinError = code;
    NetworkJoinRoomFailed.Raise();
}

void MultiplayerController::OnJoinRandomFailed(ErrorCode, const std::string& message) {
    engine::Log::Info("JoinRandom failed: ", message);
    // Any failed random join ends in a new room built from the current choices, after
    // JoinRandomRoom as well.
    CreateRoomWithSelectedParams(false);
}

void MultiplayerController::OnDisconnected(DisconnectCause cause) {
    // Read before the flag is cleared. A drop during connecting raises ConnectionFailed here, and
    // the same value stops the second raise further down.
    const bool wasConnecting = connecting_;
    connecting_ = false;
    engine::Log::Info("Disconnected: ", netservice::DisconnectCauseName(cause));
    const bool ourRequest = cause == DisconnectCause::ClientRequest;
    if (wasConnecting && !ourRequest) ConnectionFailed.Raise();
    // Lost in a match: straight back to the menu, once, without leaving a room that is gone.
    if (!ourRequest && !returningToMenu_) {
        bool handled = false;
        LostInMatch->Raise(handled);
        // Stays set until a scene has loaded, so another drop on the way to the menu does not
        // start the return again.
        returningToMenu_ = handled;
        // Dropped on the way to a room (in the lobby, joining, creating): the menus hear it as
        // a failed connection, so the screen that is showing can say so.
        if (!handled && !wasConnecting) ConnectionFailed.Raise();
    }
    // Copied and cleared first, since the calls below may park a new plan. On both follow-up paths
    // a waiting room request survives for the coming session; without one it is dropped.
    const AfterDisconnect next = afterDisconnect_;
    afterDisconnect_ = AfterDisconnect::Nothing;
    if (next == AfterDisconnect::Connect) ConnectToNetwork();
    else if (next == AfterDisconnect::GoOffline) StartOfflineMode();
    else createWhenConnected_.reset();
}

// The largest room is 20. Only the master closes, and only an open room, so peers do not
// keep answering each other's closing.
void MultiplayerController::OnRoomPropertiesChanged(std::uint8_t settings) {
    Network* net = Net();
    const netservice::ClientRoom* room = net->room();
    // The notice of our own closing ends here, because the room is no longer open.
    if (!room || !net->isMasterClient() || !room->IsOpen()) return;
    const int limit = room->MaxPlayers();
    // A changed limit of 25 or 0 closes the room and 13 leaves it open. Reopening a room that
    // still has a limit of 25 closes it again.
    const bool badLimit = (settings & netservice::kRoomMaxPlayers) && (limit > MaxRoomPlayers || limit <= 0);
    const bool reopenedTooBig = (settings & netservice::kRoomOpen) && limit > MaxRoomPlayers;
    if (!badLimit && !reopenedTooBig) return;
    engine::Log::Info("room player limit ", limit, " is outside 1..", MaxRoomPlayers, ": closing the room");
    net->SetRoomOpen(false);
}

}  // namespace game
