// One client's session with the room service, with no engine in sight: the state machine,
// the operations, the room and lobby as last reported, the view registry and the network
// clock. Events queue up until the owner takes them, so the owner decides on which thread
// and at which point of its frame they are handled.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "netservice/client/ClientRoom.h"
#include "netservice/client/SessionEvent.h"
#include "netservice/client/SessionViews.h"
#include "netservice/client/TimeSync.h"
#include "netservice/protocol/Clock.h"
#include "netservice/protocol/ServiceLog.h"
#include "netservice/protocol/Transport.h"

namespace netservice {

enum class ClientState : uint8_t {
    Disconnected, Connecting, ConnectedToMaster, InLobby, Joining, Joined, Leaving, Disconnecting,
};
const char* ClientStateName(ClientState s);

struct SessionConfig {
    uint64_t connectTimeoutMicros = 10'000'000;
    uint64_t idleTimeoutMicros = 15'000'000;  // nothing from the server for this long: it is gone
    uint64_t pingMicros = 1'000'000;
    uint64_t fastPingMicros = 100'000;        // the first pings after connecting, to sync the clock quickly
    int fastPings = 5;
};

using TransportFactory = std::function<std::unique_ptr<ClientTransport>()>;
// A transport to where the server sent the client: another worker's port (`host` empty: the
// host it is on) or another node's address.
using AddressTransportFactory = std::function<std::unique_ptr<ClientTransport>(const std::string& host, uint16_t port)>;

class ClientSession {
public:
    ClientSession(const Clock& clock, SessionConfig config = {}, LogSink log = {});
    ~ClientSession();

    // Where Connect() goes; the offline mode brings its own.
    void SetTransportFactory(TransportFactory factory) { transportFactory = std::move(factory); }
    // How to follow a redirect to another worker or node; unset, the transport's own ToAddress.
    void SetAddressTransportFactory(AddressTransportFactory factory) { addressFactory = std::move(factory); }
    // False when connecting cannot even start (no transport, bad address, already connected).
    bool Connect(const std::string& appVersion, const std::string& nickname);
    // Ends the session; the cause is what the Disconnected event will carry.
    void Disconnect(DisconnectCause cause = DisconnectCause::ClientRequest);
    // A local room with the same operations and no server. Only while disconnected.
    bool SetOfflineMode(bool offline);
    bool OfflineMode() const { return offline; }

    // Reads the transport, keeps the clock in sync, detects timeouts, sends what is queued
    // except the calls held for the room's next call instant.
    void Service();
    // Sends what is queued, the held calls too once their instant has come.
    void Flush();
    // In a room, what goes on the reliable channel (calls, property writes, instantiates,
    // destroys, ownership) waits for the room's next call instant: the grid of the streams
    // (`streamsPerSecond`, the room's phase) cut into the whole number of steps nearest
    // `stepSeconds`, the same instants on every member. 0: sent at once.
    void SetCallGrid(double streamsPerSecond, double stepSeconds);
    // The step the grid has now in seconds (0: at once).
    double CallStepSeconds() const;
    // Messages waiting for the next call instant.
    size_t HeldMessages() const { return heldCount; }
    std::vector<SessionEvent> TakeEvents();

    bool JoinLobby();
    bool LeaveLobby();
    bool CreateRoom(const std::string& name, const RoomOptions& options, const Table& properties,
                    const std::string& password = "");
    bool JoinRoom(const std::string& name, const std::string& password = "");
    bool JoinRandomRoom(const Table& expected, uint8_t maxPlayers);
    bool LeaveRoom();
    // With `expected`, the write happens only if those keys still hold those values (Null: absent).
    bool SetRoomProperties(const Table& properties, const Table& expected = {});
    bool SetRoomSettings(uint8_t which, uint8_t maxPlayers, bool open, bool visible);
    bool SetNickname(const std::string& nickname);
    bool RemovePlayer(int32_t actor);

    // Room operations for network views.
    std::vector<int32_t> AllocateViewIds(size_t count, bool roomObject) const;
    bool SendInstantiate(const Instantiate& m);
    bool SendDestroy(int32_t rootViewId);
    bool SendRpc(int32_t viewId, const std::string& method, RpcTarget target, const ValueArray& args);
    // `parts`: how many of `values` each observed part of the view wrote, in order.
    bool SendStream(int32_t viewId, std::vector<uint16_t> parts, ValueArray values);
    bool RequestOwnership(int32_t viewId);
    bool TransferOwnership(int32_t viewId, int32_t newOwner);

    ClientState State() const { return state; }
    bool IsConnected() const;  // greeted and not on the way out
    bool InRoom() const { return state == ClientState::Joined; }
    const ClientRoom* Room() const { return InRoom() || state == ClientState::Leaving ? &room : nullptr; }
    const std::vector<RoomListing>& LobbyRooms() const { return lobbyRooms; }
    int32_t LocalActor() const { return room.localActor; }
    bool IsMasterClient() const { return InRoom() && room.master == room.localActor; }
    const std::string& Nickname() const { return nickname; }
    const std::string& AppVersion() const { return appVersion; }
    // Owner of a view with the room resolved to the current master client.
    int32_t EffectiveOwner(int32_t viewId) const;
    bool IsMine(int32_t viewId) const { return InRoom() && EffectiveOwner(viewId) == room.localActor; }
    const SessionViews& Views() const { return views; }

    // Server clock as seconds (0 until the first answer), round trip, why we were disconnected.
    double NetworkTime();
    uint64_t ServerTimeMicros();
    double RoundTripMs() const { return timeSync.RoundTripMs(); }
    DisconnectCause LastDisconnectCause() const { return lastCause; }
    const std::string& LastDisconnectMessage() const { return lastCauseMessage; }
    // Dropped because they were older than one already delivered.
    uint64_t StaleStreamsDropped() const { return staleStreams; }

private:
    void Emit(SessionEvent e);
    void Emit(SessionEventType type);
    bool Send(const Message& m);
    bool Holding() const;
    int64_t CallSlot();
    // Hands what is queued on the reliable channel to the transport, the held part after what
    // was queued before it; the transport's own flush is the caller's.
    void ReleaseHeld();
    void SendQueued(bool releaseDue);
    void OnTransportEvent(TransportEvent& e);
    void OnPacket(Channel channel, const std::vector<uint8_t>& data);
    void OnMessage(Message& m);
    void OnJoinedRoom(JoinedRoom& m);
    void OnLeftRoom(LeaveReason reason);
    void OnFailed(OperationFailed& m);
    void OnRoomPropertiesChanged(RoomPropertiesChanged& m);
    void Finish(DisconnectCause cause, const std::string& message);
    void Log(LogLevel level, const std::string& line) const;
    bool CanStartRoomOp() const;
    bool StartRoomOp(const Message& m);
    void OnRedirect(const Redirect& m);
    // Reconnects where the server sent us: there the room operation is asked again (none for a
    // redirected Hello).
    bool FollowRedirect(const std::string& host, uint16_t port);
    void MoveFailed(const std::string& why);
    std::string MoveTarget() const;
    bool HasRoomOp() const;  // a create or join in progress (roomOp holds one)

    const Clock& clock;
    SessionConfig config;
    LogSink log;
    TransportFactory transportFactory;
    AddressTransportFactory addressFactory;
    Message roomOp;           // the create or join in progress, asked again on the worker it is sent to
    bool moving = false;      // connecting to that worker, not greeted there yet
    std::string moveHost;     // where to (empty: the same host)
    uint16_t movePort = 0;
    int moves = 0;            // for the operation in progress
    std::unique_ptr<ClientTransport> transport;
    bool offline = false;

    ClientState state = ClientState::Disconnected;
    ClientState stateBeforeJoin = ClientState::ConnectedToMaster;
    std::string appVersion, nickname;
    uint64_t connectStarted = 0, lastHeard = 0, lastPing = 0, helloSent = 0;
    int pingsSent = 0;
    DisconnectCause pendingCause = DisconnectCause::None;  // what the server said before letting go
    std::string pendingMessage;
    DisconnectCause lastCause = DisconnectCause::None;
    std::string lastCauseMessage;

    ClientRoom room;
    SessionViews views;
    std::vector<RoomListing> lobbyRooms;
    std::unordered_map<int32_t, uint32_t> lastStreamSeq;
    uint64_t staleStreams = 0;
    uint32_t nextStreamSeq = 1;
    TimeSync timeSync;

    std::vector<uint8_t> outgoing[2];
    std::vector<std::vector<uint8_t>> held;  // batches waiting for the call instant, in order
    size_t heldCount = 0;
    int64_t heldSlot = 0;   // the call slot the first of them was queued in
    double streamRate = 8, callStep = 0;
    double roomPhase = 0;   // of the room's grid, from its name
    std::vector<TransportEvent> transportEvents;
    std::vector<SessionEvent> events;
};

}  // namespace netservice
