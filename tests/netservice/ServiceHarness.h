// A room server and any number of client sessions on the in-process transport, stepped by
// hand on one simulated clock.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "netservice/client/ClientSession.h"
#include "netservice/protocol/ManualClock.h"
#include "netservice/server/RoomServer.h"
#include "netservice/transport/LoopbackHub.h"

namespace nettest {

using namespace netservice;

struct Peer {
    std::unique_ptr<ClientSession> session;
    std::vector<SessionEvent> events;  // everything seen so far
    std::shared_ptr<std::vector<uint8_t>> received = std::make_shared<std::vector<uint8_t>>();  // every byte from the server
    std::shared_ptr<size_t> pongs = std::make_shared<size_t>(0);  // answers to the session's pings

    ClientSession* operator->() { return session.get(); }
    size_t Count(SessionEventType t) const;
    bool ReceivedText(const std::string& text) const;
    const SessionEvent* Last(SessionEventType t) const;
    std::vector<const SessionEvent*> All(SessionEventType t) const;
    void ClearEvents() { events.clear(); }
};

class ServiceHarness {
public:
    explicit ServiceHarness(LinkConditions link = {}, ServerConfig config = {}, uint64_t seed = 7, LogSink log = {});

    // A session connected and greeted (not in the lobby). An empty address is one of its own.
    Peer& Connect(const std::string& nickname, const std::string& version = "1", LinkConditions link = {},
                  const std::string& address = {});
    // A session that has started to connect, nothing more.
    Peer& StartConnect(const std::string& nickname, const std::string& version = "1", const std::string& address = {});
    Peer& ConnectToLobby(const std::string& nickname, const std::string& version = "1");
    // `peer` creates a room and is in it.
    void Create(Peer& peer, const std::string& room, RoomOptions options = {}, Table properties = {},
                const std::string& password = "");
    void Join(Peer& peer, const std::string& room, const std::string& password = "");
    // Connect, then Create or Join: the usual start of a test in one room.
    Peer& ConnectAndCreate(const std::string& nickname, const std::string& room);
    Peer& ConnectAndJoin(const std::string& nickname, const std::string& room);

    void Step(double ms = 10);
    // Steps until `done` holds; false if it never did within `maxMs` of simulated time.
    bool RunUntil(const std::function<bool()>& done, double maxMs = 5000, double stepMs = 10);
    void Run(double ms, double stepMs = 10);

    ManualClock clock;
    LoopbackHub hub;
    std::unique_ptr<ServerTransport> serverEnd;
    RoomServer server;
    std::vector<std::unique_ptr<Peer>> peers;
    std::vector<Peer*> frozen;  // peers whose Service() is not called (a hung client)
};

}  // namespace nettest
