// A headless client for the process test: joins a room over ENet, exchanges calls and
// streams with the others, leaves and disconnects. Exit code 0 when all of it happened.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "netservice/client/ClientSession.h"
#include "netservice/protocol/SteadyClock.h"
#include "netservice/transport/EnetClientTransport.h"

using namespace netservice;

// One loop drives everything through flags: join, wait for a full room, send Hello and streams,
// send Done once all others are heard, wait for their Dones, leave, disconnect. Success is
// returned only from the Disconnected event.
int main(int argc, char** argv) {
    std::string room = "proc", role = "join", name = "client";
    int port = 5055, peers = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--port") port = std::atoi(argv[i + 1]);
        else if (a == "--room") room = argv[i + 1];
        else if (a == "--role") role = argv[i + 1];
        else if (a == "--name") name = argv[i + 1];
        else if (a == "--peers") peers = std::atoi(argv[i + 1]);
    }
    // Returns 1 so that callers can write "return fail(...)"; the name tells apart processes
    // sharing one stderr.
    auto fail = [&](const char* why) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), why);
        return 1;
    };

    SteadyClock clock;
    ClientSession s(clock, {}, [&](LogLevel l, const std::string& line) {
        if (l >= LogLevel::Warning) std::fprintf(stderr, "%s: %s\n", name.c_str(), line.c_str());
    });
    s.SetTransportFactory([port] { return std::make_unique<EnetClientTransport>("127.0.0.1", uint16_t(port)); });
    if (!s.Connect("proc-test", name)) return fail("cannot start connecting");

    // The clock counts microseconds, so the whole run has 25 seconds.
    auto deadline = clock.NowMicros() + 25'000'000;
    uint64_t lastJoinTry = 0, lastStream = 0, leaveAt = 0;
    int32_t myView = 0;
    // Sets of senders, so a repeated call from one peer counts once.
    std::set<int32_t> hellosFrom, doneFrom;
    std::map<int32_t, int> streamsFrom;
    bool sentHello = false, sentDone = false, left = false;

    while (clock.NowMicros() < deadline) {
        s.Service();
        uint64_t now = clock.NowMicros();
        for (auto& e : s.TakeEvents()) {
            switch (e.type) {
            case SessionEventType::Disconnected:
                // Only LeftRoom sets the flag, so losing the connection any earlier fails the
                // test.
                if (!left) return fail(DisconnectCauseName(e.cause));
                if (e.cause != DisconnectCause::ClientRequest) return fail("unclean disconnect");
                std::printf("%s: ok (%zu hellos, rtt %.1f ms)\n", name.c_str(), hellosFrom.size(), s.RoundTripMs());
                return 0;
            case SessionEventType::JoinedRoom: {
                // The id must exist before the instantiate, and every later call and stream goes
                // out on this view.
                myView = s.AllocateViewIds(1, false).front();
                s.SendInstantiate(Instantiate{{myView}, "Soldier", {}, {}, 0, {Value(name)}, false});
                break;
            }
            case SessionEventType::Rpc:
                // The sender is the server's word; it must be the creator of the view called on.
                if (s.Views().Find(e.viewId) && s.Views().Find(e.viewId)->creator != e.rpc.sender)
                    return fail("call with a sender that does not own the view");
                if (e.rpc.method == "Hello") hellosFrom.insert(e.rpc.sender);
                if (e.rpc.method == "Done") doneFrom.insert(e.rpc.sender);
                break;
            case SessionEventType::Stream:
                // Matches the nine values each client puts into a stream below.
                if (e.stream.values.size() != 9) return fail("stream of the wrong size");
                ++streamsFrom[e.stream.sender];
                break;
            case SessionEventType::LeftRoom:
                // Set before disconnecting, so the coming Disconnected event counts as expected;
                // it also keeps the join step below from entering the room again.
                left = true;
                s.Disconnect();
                break;
            default: break;
            }
        }
        // Tries are at least 300 ms apart, and only while the session is in the master state.
        if (s.State() == ClientState::ConnectedToMaster && !left && now - lastJoinTry > 300'000) {
            lastJoinTry = now;
            if (role == "create") {
                RoomOptions o;
                // The limit equals the head count that the full-room check waits for.
                o.maxPlayers = uint8_t(peers);
                s.CreateRoom(room, o, {});
            } else {
                s.JoinRoom(room);  // it may not exist yet: try again
            }
        }
        // The count includes this client, hence peers - 1 wherever the others are counted.
        if (s.InRoom() && s.Room()->PlayerCount() == size_t(peers)) {
            if (!sentHello) {
                // The flag takes the result of the send, so a refused Hello is tried again on the
                // next pass. Waiting for the full room lets RpcTarget::Others cover every peer.
                sentHello = s.SendRpc(myView, "Hello", RpcTarget::Others, {Value(int32_t(s.LocalActor()))});
            }
            // One stream per 100 ms at most.
            if (now - lastStream >= 100'000) {
                lastStream = now;
                ValueArray values;
                for (int i = 0; i < 9; ++i) values.push_back(Value(int16_t(i * 100)));
                s.SendStream(myView, {uint16_t(values.size())}, values);
            }
            // With 3 peers this needs Hellos from 2 senders and at least 3 streams from each of 2.
            // The loop passes on an empty map, so the size check after it is what demands that
            // every peer has streamed.
            bool heardAll = hellosFrom.size() == size_t(peers - 1);
            for (auto& [actor, n] : streamsFrom) heardAll = heardAll && n >= 3;
            heardAll = heardAll && streamsFrom.size() == size_t(peers - 1);
            if (heardAll && !sentDone) sentDone = s.SendRpc(myView, "Done", RpcTarget::Others, {});
        }
        // Outside the full-room check too: the last Done may come in the same service call as
        // its sender's leaving, which empties the room before we look.
        if (sentDone && doneFrom.size() == size_t(peers - 1) && leaveAt == 0) leaveAt = now + 300'000;
        // Likewise: the others may already be leaving when our moment comes.
        if (leaveAt && now >= leaveAt && s.InRoom() && !left) s.LeaveRoom();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Reached only when the deadline passes before a clean disconnect.
    return fail("timed out");
}
