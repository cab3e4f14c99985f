// The room server: takes packets from any transport, checks each client's standing and
// limits, and forwards every message to the lobby or room that handles it.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "netservice/protocol/Transport.h"
#include "netservice/server/AppSpace.h"
#include "netservice/server/Gatekeeper.h"
#include "netservice/server/NodeDirectory.h"
#include "netservice/server/RoomDirectory.h"

namespace netservice {

class RoomServer {
public:
    RoomServer(ServerTransport& transport, const Clock& clock, ServerConfig config = {}, LogSink log = {});
    // One worker of several: the gatekeeper and the directory are shared with the others (and
    // outlive this server); rooms are opened where the directory places them.
    struct Pool {
        Gatekeeper* gate = nullptr;
        RoomDirectory* directory = nullptr;
        int worker = 0;
        NodeDirectory* nodes = nullptr;  // the other nodes of the service; null: this node is all of it
    };
    RoomServer(ServerTransport& transport, const Clock& clock, ServerConfig config, LogSink log, Pool pool);
    ~RoomServer();

    // Reads what arrived, handles it, runs timers and sends what is due.
    void Service();
    // Tells every client the server is going away and lets the transport disconnect them.
    void Shutdown();

    uint64_t ServerTime() const { return ctx.ServerTime(); }
    const ServerStats& Stats() const { return ctx.stats; }
    const Gatekeeper& Gate() const { return *gate; }
    // The counters in one line: connections by stage, refusals and cut-offs by reason, drops.
    std::string StatsLine() const;
    size_t ClientCount() const { return clients.size(); }
    size_t RoomCount() const { return roomCount; }
    // For tests and tools: the room of that name in that app version, if any.
    const Room* FindRoom(const std::string& appVersion, const std::string& name) const;

private:
    void OnConnected(PeerId peer, const std::string& address);
    void SetStage(ClientConnection& c, Stage stage);
    void EvictOldestNewcomer(const std::string* address, const std::string& why);
    void Forget(PeerId peer);
    void CheckBacklog(ClientConnection& c, uint64_t now);
    void SendHeldAnswer(ClientConnection& c);
    void OnDisconnected(PeerId peer);
    void OnPacket(ClientConnection& c, Channel channel, const std::vector<uint8_t>& data);
    void OnMessage(ClientConnection& c, Message& m);
    void CutOff(ClientConnection& c, DisconnectCause cause, const std::string& why);
    void Drop(ClientConnection& c);
    void LeaveCurrentRoom(ClientConnection& c, LeaveReason reason);
    void CheckTimers();
    Room* RoomOf(ClientConnection& c, MessageType op);

    void OnHello(ClientConnection& c, Hello& m);
    void OnPing(ClientConnection& c, const Ping& m);
    void OnJoinLobby(ClientConnection& c);
    void OnLeaveLobby(ClientConnection& c);
    void OnCreateRoom(ClientConnection& c, CreateRoom& m, bool claimed = false);
    // The other nodes' answers to this worker's claims for new rooms.
    void TakeNodeAnswers();
    void OnNodeAnswer(ClientConnection& c, CreateRoom& m, const NodeDirectory::Answer& a);
    // A client asking for a room is waiting for the other nodes' answer.
    bool AwaitingNodes(ClientConnection& c, MessageType op);
    void SendToNode(ClientConnection& c, MessageType op, int remoteNode);
    void OnJoinRoom(ClientConnection& c, const JoinRoom& m);
    void OnJoinRandomRoom(ClientConnection& c, const JoinRandomRoom& m);
    void OnLeaveRoom(ClientConnection& c);
    void OnSetNickname(ClientConnection& c, SetNickname& m);
    // False (and the client told why) when the room could not take it.
    bool EnterRoom(ClientConnection& c, Room& room, bool created, MessageType op);
    // Sends the client to the worker that hosts (or is to host) its room.
    void SendElsewhere(ClientConnection& c, MessageType op, int worker);
    void RefuseRoomSize(ClientConnection& c, MessageType op);
    // Keeps `roomless` in step with the client (greeted, not closing, in no room) and, when it
    // joined them, makes way past the bounds.
    void UpdateRoomless(ClientConnection& c, bool gone = false);
    void MakeWayForRoomless(const std::string& address);
    void OnSetRoomProperties(ClientConnection& c, Room& room, SetRoomProperties& m);
    void TellDirectory(const Room& room, const AppSpace& space);

    ServerTransport& transport;
    ServerContext ctx;
    std::unique_ptr<Gatekeeper> ownGate;
    Gatekeeper* gate;
    Pool pool;
    std::unordered_map<PeerId, std::unique_ptr<ClientConnection>> clients;
    std::map<std::string, std::unique_ptr<AppSpace>> spaces;
    std::map<uint64_t, ClientConnection*> newcomers;  // by arrival, oldest first
    uint64_t nextArrival = 1;
    size_t roomCount = 0;
    size_t refusedForSeatShare = 0;
    std::map<uint64_t, ClientConnection*> roomless;  // oldest first
    std::unordered_map<std::string, size_t> roomlessBy;
    uint64_t nextRoomless = 1;  // rooms or larger limits past the creator's share of the seats
    uint64_t lastFlush = 0;
    uint64_t lastTimerCheck = 0;
    uint64_t lastStatsLog = 0;
    std::vector<TransportEvent> events;
    std::vector<ClientConnection*> pending;  // with messages waiting to go out
    struct AwaitedCreate {
        PeerId peer;
        CreateRoom request;
    };
    std::map<uint64_t, AwaitedCreate> awaitingNodes;  // by the client's arrival
    std::vector<NodeDirectory::Answer> nodeAnswers;
};

}  // namespace netservice
