// Writes the seed corpus of the room service's fuzz targets: one valid input per message
// kind and value type, and a short room session for the server target.
// Usage: net_make_seeds CORPUS_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "netservice/protocol/PacketCodec.h"
#include "netservice/protocol/WriteStream.h"

using namespace netservice;
namespace fs = std::filesystem;

namespace {

// The directory is made first because an ofstream does not create missing parents. Binary mode
// keeps the bytes as they are where text mode would translate newlines, and an existing file of
// the same name is replaced.
void Write(const fs::path& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// One channel byte goes before the encoded message: 1 for an unreliable one, 0 for the rest.
// Taking it from ChannelOf keeps each seed on the channel its message belongs to.
std::vector<uint8_t> Framed(const Message& m) {
    std::vector<uint8_t> out;
    out.push_back(ChannelOf(m) == Channel::Unreliable ? 1 : 0);
    PacketCodec::Append(out, m);
    return out;
}

// The casts pick the type that is stored, so they matter as much as the numbers: -300 does not fit
// in a signed byte, 70000 does not fit in 16 bits, and 1e100 is beyond a float. The array and the
// table hold further values, which covers nesting. New entries belong at the end, since the
// position becomes part of the seed's file name.
ValueArray Values() {
    return {Value(), Value(true), Value(uint8_t(7)), Value(int16_t(-300)), Value(int32_t(70000)), Value(int64_t(-5)),
            Value(0.5f), Value(1e100), Value("UpdStateOnNew"), Value(ByteArray{1, 2, 3}), Value(Vec2{1, 2}),
            Value(Vec3{1, 2, 3}), Value(Quat{0, 0.7f, 0, 0.7f}), Value(ValueArray{Value(1), Value("a")}),
            Value(Table{{"md", Value(uint8_t(1))}, {"ps", Value("")}, {"st", Value(12.5)}})};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    fs::path root = argv[1];
    // These options and properties are shared by several seeds in both directions. The lobby keys
    // name "st" as well, though the starting properties leave it out; the property changes further
    // down set it.
    RoomOptions options;
    options.maxPlayers = 20;
    options.lobbyKeys = {"md", "mp", "ps", "st"};
    Table props = {{"md", Value(uint8_t(1))}, {"mp", Value(uint8_t(3))}, {"ps", Value("")}};

    // The first of each pair becomes the file name, so names must differ within a list or the
    // later seed replaces the earlier one.
    const std::vector<std::pair<std::string, Message>> toServer = {
        {"hello", Hello{kProtocolVersion, "1", "Player"}}, {"ping", Ping{123456}}, {"join_lobby", JoinLobby{}},
        {"leave_lobby", LeaveLobby{}}, {"create_room", CreateRoom{"Game42", "pw", options, props}},
        {"join_room", JoinRoom{"Game42", "pw"}}, {"join_random", JoinRandomRoom{props, 20}}, {"leave_room", LeaveRoom{}},
        {"set_props", SetRoomProperties{{{"st", Value(3.5)}}, {{"st", Value()}}, kRoomOpen, 20, false, true}},
        {"nickname", SetNickname{"Neo"}},
        {"instantiate", Instantiate{{1001, 1002}, "Soldier", {1, 2, 3}, {0, 0, 0, 1}, 0, {Value(uint8_t(1))}, false}},
        {"destroy", Destroy{1001}}, {"request_ownership", RequestOwnership{1001}},
        {"transfer_ownership", TransferOwnership{1001, 2}},
        {"rpc", Rpc{1001, "DamageRPC", RpcTarget::AllBuffered, {Value(uint8_t(10)), Value(int32_t(2001))}}},
        {"stream", StreamUpdate{1001, 9, {2, 1}, {Value(int16_t(100)), Value(int16_t(-100)), Value(uint8_t(7))}}},
        {"remove_player", RemovePlayer{2}},
    };
    for (auto& [name, m] : toServer) Write(root / "server_packet", name, Framed(m));

    RoomListing listing{"Game42", 3, 20, false, true, props};
    const std::vector<std::pair<std::string, Message>> toClient = {
        {"welcome", Welcome{99}}, {"pong", Pong{1, 2}}, {"joined_lobby", JoinedLobby{}}, {"left_lobby", LeftLobby{}},
        {"room_list", RoomList{true, {listing, RoomListing{"Gone", 0, 0, true, false, {}}}}},
        {"failed", OperationFailed{uint8_t(MessageType::JoinRoom), ErrorCode::WrongPassword, 0, "wrong password"}},
        {"joined_room", JoinedRoom{"Game42", 2, 1, false, true, options, props, {{1, "Ann"}, {2, "Bob"}}}},
        {"left_room", LeftRoom{LeaveReason::RemovedByMaster}}, {"player_joined", PlayerJoined{{3, "Cid"}}},
        {"player_left", PlayerLeft{3}}, {"master_changed", MasterChanged{2}},
        {"props_changed", RoomPropertiesChanged{1, {{"st", Value(1.0)}}, kRoomMaxPlayers, 13, true, true}},
        {"nickname_changed", NicknameChanged{{2, "Neo"}}},
        {"instantiated", Instantiated{1, {1001}, "Soldier", {}, {}, 0, {Value(uint8_t(2))}, false, 5}},
        {"destroyed", Destroyed{1001}}, {"ownership_requested", OwnershipRequested{1001, 2}},
        {"ownership_changed", OwnershipChanged{1001, 2, 1}},
        {"rpc_event", RpcEvent{1, 1001, "UpdateHP", {Value(uint8_t(70))}, 77}},
        {"stream_event", StreamEvent{1, 1001, 4, 88, {0, 1}, {Value(int16_t(5))}}},
        {"disconnecting", Disconnecting{DisconnectCause::RateLimit, "too many messages"}},
        {"redirect", Redirect{uint8_t(MessageType::JoinRoom), "node2.example", 5056, "the room is on the node at node2.example"}},
    };
    for (auto& [name, m] : toClient) Write(root / "client_packet", name, Framed(m));

    // The counter keeps names apart even if two values share a type name: the empty value's file
    // ends in _0 and the table's, the fifteenth, in _14.
    int i = 0;
    for (auto& v : Values()) {
        // No channel byte here: the value target reads one bare typed value.
        std::vector<uint8_t> bytes;
        WriteStream ws(bytes);
        SerializeValue(ws, v);
        Write(root / "value", std::string(ValueTypeName(v.Type())) + "_" + std::to_string(i++), bytes);
    }

    // A session for the server target: [who][len][packet]...; who bit 0 = client, bit 1 = stream channel.
    auto add = [](std::vector<uint8_t>& s, uint8_t who, const Message& m) {
        // The packet is encoded into its own buffer because its length must be written ahead of
        // it.
        std::vector<uint8_t> p;
        PacketCodec::Append(p, m);
        // The length has a single byte. A packet of 300 bytes would be written with length 44 and
        // its tail read as further packets, so a longer one is left out whole.
        if (p.size() > 255) return;
        s.push_back(who);
        s.push_back(uint8_t(p.size()));
        s.insert(s.end(), p.begin(), p.end());
    };
    std::vector<uint8_t> session;
    // Order matters from here on: the room exists before client 1 joins it, and both objects are
    // instantiated before later messages name 1001 and 2001.
    add(session, 0, CreateRoom{"R", "", options, props});
    add(session, 1, JoinRoom{"R", ""});
    add(session, 0, Instantiate{{1001}, "Soldier", {}, {}, 0, {}, false});
    add(session, 1, Instantiate{{2001}, "Soldier", {}, {}, 0, {}, false});
    add(session, 0, Rpc{1001, "Hi", RpcTarget::AllBuffered, {Value(1)}});
    // 2 | 1 is 3: bit 0 picks client 1, bit 1 the stream channel.
    add(session, 2 | 1, StreamUpdate{2001, 1, {1}, {Value(int16_t(1))}});
    // Client 1 asks for the object that client 0 instantiated, and client 0 then hands it to
    // player 2.
    add(session, 1, RequestOwnership{1001});
    add(session, 0, TransferOwnership{1001, 2});
    add(session, 0, SetRoomProperties{{{"st", Value(2.0)}}, {}, kRoomOpen, 0, false, true});
    add(session, 0, RemovePlayer{2});
    add(session, 1, JoinLobby{});
    add(session, 0, LeaveRoom{});
    Write(root / "room_server", "session", session);

    // Limits: a password room guessed at, numbers used up by rejoining, names refused.
    std::vector<uint8_t> limits;
    add(limits, 0, CreateRoom{"Vault", "731", options, {}});
    // 5 here and 9 on the next line both have bit 0 set and bit 1 clear, so both wrong guesses
    // come from client 1 outside the stream channel.
    add(limits, 4 | 1, JoinRoom{"Vault", "100"});
    add(limits, 8 | 1, JoinRoom{"Vault", "101"});
    // 255 & ~1 is 254: bit 0 is clear, so this is client 0, and bit 1 puts it on the stream
    // channel. The name starts with the escape control character.
    add(limits, 255 & ~1, SetNickname{"\x1B[2J"});
    // Each join with the right password is followed by a leave, so that the next one starts from
    // outside the room again.
    for (int i = 0; i < 12; ++i) {
        add(limits, 1, JoinRoom{"Vault", "731"});
        add(limits, 1, LeaveRoom{});
    }
    add(limits, 1, JoinRandomRoom{{}, 0});
    add(limits, 1, CreateRoom{"\xE2\x80\xAEevil", "", options, {}});
    // A 200-byte value leaves 55 bytes for the rest of the packet before add would drop it.
    add(limits, 0, SetRoomProperties{{{"k", Value(std::string(200, 'k'))}}, {}, 0, 0, false, true});
    Write(root / "room_server", "limits", limits);
    return 0;
}
