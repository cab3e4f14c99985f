// The room service as the game sees it, one per world: session and room operations, room
// and player lists, properties, master flag, network time, nickname, offline mode, and the
// networked objects. Everything the service reports is delivered on the world's thread in
// the frame's network-receive phase; streams are written in the network-send phase.
#pragma once
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "netservice/client/ClientSession.h"
#include "netservice/client/NetworkMessageInfo.h"
#include "netservice/client/NetworkView.h"
#include "netservice/protocol/SendGrid.h"

namespace netservice {

class Network final : public engine::WorldSystem {
public:
    // `clock` (not owned) drives the session; null: the real clock.
    explicit Network(const Clock* clock = nullptr);
    ~Network() override;

    // The current world's network, or null when it has none.
    static Network* Current();
    // The world's network, made on first use.
    static Network& Of(engine::World& world);

    // ---- connection ----
    // Where the next connection goes; by default ENet to NetworkSettings::FromEnvironment().
    void SetTransportFactory(TransportFactory factory);
    // False when connecting cannot start; otherwise the outcome arrives as events.
    bool ConnectUsingSettings(const std::string& gameVersion);
    void Disconnect();
    // The local room without a server; switching only while disconnected. Switching on connects at once.
    bool SetOfflineMode(bool offline);
    bool offlineMode() const { return session_.OfflineMode(); }
    ClientState connectionState() const { return session_.State(); }
    bool connected() const { return session_.IsConnected(); }
    bool insideLobby() const { return session_.State() == ClientState::InLobby; }
    bool inRoom() const { return session_.InRoom(); }
    const std::string& gameVersion() const { return gameVersion_; }
    double roundTripMs() const { return session_.RoundTripMs(); }
    DisconnectCause disconnectCause() const { return session_.LastDisconnectCause(); }
    // The connection stays up this long while the application is in the background.
    void SetKeepAliveInBackground(double seconds) { keepAliveSeconds = seconds; }
    void OnApplicationPause(bool paused);

    // ---- lobby and rooms ----
    bool JoinLobby() { return session_.JoinLobby(); }
    bool LeaveLobby() { return session_.LeaveLobby(); }
    bool CreateRoom(const std::string& name, const RoomOptions& options, const Table& properties = {},
                    const std::string& password = "");
    bool JoinRoom(const std::string& name, const std::string& password = "") { return session_.JoinRoom(name, password); }
    bool JoinRandomRoom(const Table& expected = {}, uint8_t maxPlayers = 0) { return session_.JoinRandomRoom(expected, maxPlayers); }
    bool LeaveRoom() { return session_.LeaveRoom(); }
    const std::vector<RoomListing>& GetRoomList() const { return session_.LobbyRooms(); }
    const ClientRoom* room() const { return session_.Room(); }
    bool SetRoomProperties(const Table& properties, const Table& expected = {}) {
        return session_.SetRoomProperties(properties, expected);
    }
    bool SetRoomOpen(bool open);
    bool SetRoomVisible(bool visible);
    bool SetRoomMaxPlayers(uint8_t maxPlayers);

    // ---- players ----
    int32_t localActor() const { return session_.LocalActor(); }
    bool isMasterClient() const { return session_.IsMasterClient(); }
    int32_t masterClient() const { return room() ? room()->master : 0; }
    const std::string& nickname() const { return session_.Nickname(); }
    void SetNickname(const std::string& name) { session_.SetNickname(name); }
    std::string NicknameOf(int32_t actor) const;
    std::vector<int32_t> playerList() const;
    bool RemovePlayer(int32_t actor) { return session_.RemovePlayer(actor); }
    // Why we were last out of a room (read when leftRoom is raised).
    LeaveReason lastLeaveReason() const { return lastLeaveReason_; }

    // Seconds on the server clock shared by every peer; 0 until synchronised.
    double time() { return session_.NetworkTime(); }

    // ---- networked objects ----
    // Creates the template here and on every peer (and on later joiners until it is destroyed).
    engine::GameObject* Instantiate(const std::string& templateName, engine::Vector3 position,
                                    engine::Quaternion rotation, uint8_t group = 0, ValueArray data = {});
    // The same as a room object: owned by the master client, kept when its creator leaves. Master only.
    engine::GameObject* InstantiateRoomObject(const std::string& templateName, engine::Vector3 position,
                                              engine::Quaternion rotation, uint8_t group = 0, ValueArray data = {});
    // Destroys a networked object everywhere; only its owner can.
    bool Destroy(engine::GameObject* object);
    bool Destroy(NetworkView* view) { return view && Destroy(view->gameObject()); }
    NetworkView* FindView(int32_t viewId) const;

    // Stream ticks per second on the owner, on a grid of the network clock the room shares (the
    // same instants on every member): 8, so a character that writes at most every 0.125 s
    // writes at every tick.
    int sendRate = 8;
    // Remote calls, property writes, instantiates, destroys and ownership changes wait for the
    // room's next call instant: the stream grid cut into steps of about this many seconds
    // (31.25 ms at 8 streams a second), the same instants for every member, so a room's calls
    // and states reach the server together and share datagrams. A shot waits 16 ms on average,
    // 31 ms at most. 0: every call leaves at once.
    double callStep = kDefaultCallStepSeconds;
    // While false, what arrives waits (a scene is loading and its views do not exist yet).
    bool isMessageQueueRunning = true;
    // Loads a scene with the message queue paused until it is there.
    void LoadLevel(const std::string& scene);

    // ---- events, raised in the network-receive phase ----
    engine::Event<> connectedEvent, connectedToMaster, joinedLobby, leftLobby, createdRoom, joinedRoom, leftRoom;
    engine::Event<DisconnectCause> disconnected;
    engine::Event<const std::vector<RoomListing>&> roomListUpdated;
    engine::Event<ErrorCode, const std::string&> createRoomFailed, joinRoomFailed, joinRandomFailed;
    engine::Event<int32_t> playerEntered, playerLeft, masterClientSwitched;
    // A player's nickname changed (the actor; `NicknameOf` has the new one).
    engine::Event<int32_t> nicknameChanged;
    // Changed keys (Null: removed) and which built-in settings (kRoom* bits) changed.
    engine::Event<const Table&, uint8_t> roomPropertiesChanged;
    // A peer asks for a view whose ownershipTransfer is Request: the view and the asking actor.
    engine::Event<NetworkView*, int32_t> ownershipRequested;
    // A view changed hands: the view and its previous owner.
    engine::Event<NetworkView*, int32_t> ownershipTransferred;

    // ---- frame phases ----
    void OnNetworkReceive() override;
    void OnNetworkSend() override;
    void OnSceneLoaded(const std::string& name) override;

    // ---- for NetworkView ----
    void Claim(NetworkView* view);
    void Forget(NetworkView* view);
    bool SendRpc(NetworkView* view, const std::string& method, RpcTarget target, ValueArray args);
    ClientSession& session() { return session_; }
    const ClientSession& session() const { return session_; }
    // Remote calls dropped because their sender was not allowed, or named no handler.
    uint64_t refusedCalls() const { return refusedCalls_; }
    // Instantiates from other peers not built: not a network template, a creator it does not
    // allow, or over the creator's budget.
    uint64_t refusedInstantiates() const { return refusedInstantiates_; }
    // Why `actor` may not create `templateName` now (empty: he may). Room objects are the master's.
    std::string InstantiateRefusal(const std::string& templateName, int32_t actor, bool roomObject) const;
    // Streams dropped because their parts did not match the view's here.
    uint64_t refusedStreams() const { return refusedStreams_; }

private:
    struct Pending {
        std::vector<int32_t> ids;
        int32_t creator = 0;
        bool roomObject = false;
        uint8_t group = 0;
        std::string templateName;
        ValueArray data;
        engine::GameObject* root = nullptr;
        size_t claimed = 0;
    };
    engine::GameObject* Spawn(const std::string& templateName, engine::Vector3 position, engine::Quaternion rotation,
                              uint8_t group, ValueArray data, bool roomObject);
    engine::GameObject* Build(Pending pending, engine::Vector3 position, engine::Quaternion rotation);
    void Dispatch(SessionEvent& e);
    void OnInstantiated(SessionEvent& e);
    void OnDestroyed(int32_t rootViewId);
    void OnRpc(const SessionEvent& e);
    void OnStream(const StreamEvent& e);
    double StreamTime(uint32_t serverTimeMs);
    void OnOwnershipRequested(int32_t viewId, int32_t requester);
    // `owner` and `master` as they were when the call came (for a local call: now).
    void DeliverCall(NetworkView* view, const std::string& method, const ValueArray& args, const NetworkMessageInfo& info,
                     int32_t owner, int32_t master);
    void DestroyNetworkObjects();
    void Log(engine::LogLevel level, const std::string& line) const;
    double Now() const;

    std::unique_ptr<Clock> ownClock;
    const Clock& clock;
    ClientSession session_;
    TransportFactory factory;
    std::string gameVersion_;
    std::unordered_map<int32_t, engine::Ref<NetworkView>> views;
    std::unordered_map<int32_t, engine::Ref<engine::GameObject>> objects;  // instantiated roots
    std::unique_ptr<Pending> pending;
    std::vector<SessionEvent> held;
    uint64_t refusedCalls_ = 0;
    LeaveReason lastLeaveReason_ = LeaveReason::Requested;
    uint64_t refusedInstantiates_ = 0;
    uint64_t refusedStreams_ = 0;
    int64_t lastSendTick_ = INT64_MIN;
    engine::World* world = nullptr;

    double keepAliveSeconds = 0;
    std::atomic<bool> paused{false};
    std::chrono::steady_clock::time_point pausedAt;
    std::atomic<bool> stopKeeper{false};
    std::thread keeper;
};

}  // namespace netservice
