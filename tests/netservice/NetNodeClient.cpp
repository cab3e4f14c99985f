// A headless client for the nodes tests (--host, --port, --name, --app: the game version whose
// rooms it sees), driven line by line on stdin, reporting on stdout:
//   create NAME MODE MAX [PASSWORD] | random MODE MAX | join NAME [PASSWORD] | lobby | leave | quit
// Reports: "connected", "joined room=NAME players=N", "players N", "lobby NAME=PLAYERS/MAX ...",
// "failed OP code=CODE: MESSAGE", "disconnected cause=CAUSE: MESSAGE", and the session's own
// log lines as "log ...". Rooms carry the game's team-fight properties ("md" the mode, "ps" no
// password), as the main menu's quick team fight asks for them.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "netservice/client/ClientSession.h"
#include "netservice/protocol/SteadyClock.h"
#include "netservice/transport/EnetClientTransport.h"

using namespace netservice;

namespace {

// Flushed after each line because stdout to a pipe is block-buffered, and a test waiting for a
// report would otherwise not see it in time.
void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Serves both as the properties of a created room and as the filter of a random join, so the two
// agree on keys and value types. The mode is narrowed to a byte: 258 would become 2.
Table TeamFight(int mode) { return {{"md", Value(uint8_t(mode))}, {"ps", Value(std::string())}}; }

// Each branch reads its required arguments in its condition, so "create a 1" with no MAX matches
// no branch and ends as "bad command", as does an empty line. The password is read inside the
// branch, where a missing one just stays empty.
void Run(ClientSession& s, const std::string& line) {
    std::istringstream in(line);
    std::string op, name, password;
    int mode = 0, max = 0;
    in >> op;
    if (op == "create" && in >> name >> mode >> max) {
        in >> password;
        RoomOptions o;
        o.maxPlayers = uint8_t(max);
        o.lobbyKeys = {"md"};
        // False means the session would not take the request in its present state. A rejection
        // after that arrives as an event and is reported as "failed" instead.
        if (!s.CreateRoom(name, o, TeamFight(mode), password))
            Say("refused create: " + std::string(ClientStateName(s.State())));
    } else if (op == "random" && in >> mode >> max) {
        if (!s.JoinRandomRoom(TeamFight(mode), uint8_t(max))) Say("refused random");
    } else if (op == "join" && in >> name) {
        in >> password;
        if (!s.JoinRoom(name, password)) Say("refused join");
    } else if (op == "lobby") {
        if (!s.JoinLobby()) Say("refused lobby");
    } else if (op == "leave") {
        if (!s.LeaveRoom()) Say("refused leave");
    } else if (op == "quit") {
        // The process does not end here: main returns once the Disconnected event comes through.
        s.Disconnect();
    } else {
        Say("bad command: " + line);
    }
}

// Two rooms give "lobby a=1/4 b=2/6"; an empty list gives a bare "lobby".
std::string LobbyLine(const ClientSession& s) {
    std::string out = "lobby";
    for (const auto& r : s.LobbyRooms())
        out += " " + r.name + "=" + std::to_string(r.playerCount) + "/" + std::to_string(r.maxPlayers);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1", name = "client", app = "nodes-test";
    int port = 5055;
    // Arguments go in pairs; a last flag without a value is ignored, and an unknown flag is
    // skipped with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--host") host = argv[i + 1];
        else if (a == "--port") port = std::atoi(argv[i + 1]);
        else if (a == "--name") name = argv[i + 1];
        else if (a == "--app") app = argv[i + 1];
    }
    SteadyClock clock;
    ClientSession s(clock, {}, [](LogLevel l, const std::string& line) {
        if (l >= LogLevel::Info) Say("log " + line);
    });
    // Host and port are captured by copy, and each call builds a new transport.
    s.SetTransportFactory([host, port] { return std::make_unique<EnetClientTransport>(host, uint16_t(port)); });
    if (!s.Connect(app, name)) {
        Say("cannot start connecting");
        return 1;
    }
    std::string input;
    bool quitting = false;
    // Each pass services the session, drains its events, then waits for input at most 2 ms, so
    // network traffic keeps moving while stdin is idle.
    for (;;) {
        s.Service();
        for (auto& e : s.TakeEvents()) {
            switch (e.type) {
            case SessionEventType::ConnectedToMaster:
                // Silent when the event arrives while already in a room.
                if (!s.InRoom()) Say("connected");
                break;
            case SessionEventType::JoinedRoom:
                Say("joined room=" + s.Room()->name + " players=" + std::to_string(s.Room()->PlayerCount()));
                break;
            case SessionEventType::PlayerEntered:
            case SessionEventType::PlayerLeft:
                if (s.Room()) Say("players " + std::to_string(s.Room()->PlayerCount()));
                break;
            case SessionEventType::RoomListUpdated: Say(LobbyLine(s)); break;
            case SessionEventType::CreateRoomFailed:
            case SessionEventType::JoinRoomFailed:
            case SessionEventType::JoinRandomFailed:
                Say("failed " + std::string(MessageTypeName(uint8_t(e.operation))) + " code=" + ErrorCodeName(e.code) +
                    ": " + e.message);
                break;
            case SessionEventType::Disconnected:
                Say("disconnected cause=" + std::string(DisconnectCauseName(e.cause)) + ": " + e.message);
                // After "quit" or the end of stdin any cause exits with 0; otherwise a disconnect
                // the client did not ask for exits with 3.
                return quitting || e.cause == DisconnectCause::ClientRequest ? 0 : 3;
            default: break;
            }
        }
        pollfd p{0, POLLIN, 0};
        if (poll(&p, 1, 2) > 0) {
            char buf[512];
            ssize_t n = read(0, buf, sizeof buf);
            if (n <= 0) {  // the test is gone
                quitting = true;
                s.Disconnect();
            } else {
                input.append(buf, size_t(n));
            }
            // A read may hold several commands or part of one. "leave\nqui" runs "leave" and keeps
            // "qui" until its newline arrives.
            for (size_t nl; (nl = input.find('\n')) != std::string::npos;) {
                std::string line = input.substr(0, nl);
                input.erase(0, nl + 1);
                // Set before Run, so the exit code is already decided when the disconnect is
                // reported.
                if (line == "quit") quitting = true;
                Run(s, line);
            }
        }
    }
}
