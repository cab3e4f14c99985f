// The wire format: every message survives a round trip, and the decoder refuses whatever
// is malformed, truncated, oversized or sent the wrong way, without reading out of bounds.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "netservice/protocol/PacketCodec.h"

using namespace netservice;

namespace {

// Decoding depends on the direction and the channel as well as on the bytes: the same packet can
// pass under one set of rules and be refused under the other, as the malformed cases below rely
// on.
const DecodeRules kToServer{Direction::ToServer, Channel::Reliable};
const DecodeRules kToClient{Direction::ToClient, Channel::Reliable};

// Wraps an integer in `depth` one-element arrays, working from the inside out, so depth 0 is the
// bare integer. Passing kMaxValueDepth + 1 gives a value just one level past the limit.
Value Nested(int depth) {
    Value v = Value(int32_t(1));
    for (int i = 0; i < depth; ++i) v = Value(ValueArray{v});
    return v;
}

// A failed Append is recorded by EXPECT_TRUE but does not stop the test, so the caller would go on
// with whatever bytes are in `out`.
std::vector<uint8_t> Encode(const Message& m) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(PacketCodec::Append(out, m));
    return out;
}

// Gives only the verdict and drops the decoded messages. `why` is filled on success too, so it
// means something only when the result is false.
bool Decodes(const std::vector<uint8_t>& bytes, const DecodeRules& rules, std::string* why = nullptr) {
    std::vector<Message> out;
    DecodeError e;
    bool ok = PacketCodec::Decode(bytes.data(), bytes.size(), rules, out, e);
    if (why) *why = e.reason;
    return ok;
}

// The values sit where an encoding is likely to slip: the lowest int16, an int64 that needs more
// than 32 bits, text outside ASCII, the bytes 0 and 255, and a table within a table. The
// floating-point numbers are exact in binary, so plain equality can be used after a round trip.
ValueArray EveryType() {
    return {Value(), Value(true), Value(uint8_t(200)), Value(int16_t(-32768)), Value(int32_t(-7)),
            Value(int64_t(1) << 40), Value(1.5f), Value(-2.25), Value("héllo"), Value(ByteArray{0, 255, 7}),
            Value(Vec2{1, 2}), Value(Vec3{1, 2, 3}), Value(Quat{0, 0, 0, 1}),
            Value(ValueArray{Value(int32_t(1)), Value("x")}),
            Value(Table{{"a", Value(int32_t(1))}, {"b", Value(Table{{"c", Value(false)}})}})};
}

}  // namespace

TEST(Protocol, EveryValueTypeRoundTrips) {
    Rpc rpc{1001, "UpdStateOnNew", RpcTarget::OthersBuffered, EveryType()};
    auto bytes = Encode(rpc);
    std::vector<Message> out;
    DecodeError e;
    ASSERT_TRUE(PacketCodec::Decode(bytes.data(), bytes.size(), kToServer, out, e)) << e.reason;
    ASSERT_EQ(out.size(), 1u);
    const Rpc& back = std::get<Rpc>(out[0]);
    EXPECT_EQ(back.viewId, 1001);
    EXPECT_EQ(back.method, "UpdStateOnNew");
    EXPECT_EQ(back.target, RpcTarget::OthersBuffered);
    ASSERT_EQ(back.args.size(), rpc.args.size());
    for (size_t i = 0; i < rpc.args.size(); ++i) {
        // The type is compared apart from the value, so that a value returning under another type
        // is reported as such.
        EXPECT_EQ(back.args[i].Type(), rpc.args[i].Type()) << i;
        EXPECT_TRUE(back.args[i] == rpc.args[i]) << i << ": " << back.args[i].ToString();
    }
    // Measure has to count the type and length bytes as well as the body, since `bytes` holds the
    // whole encoded message.
    EXPECT_EQ(PacketCodec::Measure(rpc), bytes.size());
}

TEST(Protocol, SeveralMessagesShareOnePacket) {
    std::vector<uint8_t> bytes;
    // Append adds to the end of the buffer and leaves what is there, which is how one packet comes
    // to hold three messages. Decode must return them in the order they were written.
    ASSERT_TRUE(PacketCodec::Append(bytes, PlayerJoined{{2, "Ann"}}));
    ASSERT_TRUE(PacketCodec::Append(bytes, MasterChanged{2}));
    ASSERT_TRUE(PacketCodec::Append(bytes, Destroyed{2001}));
    std::vector<Message> out;
    DecodeError e;
    ASSERT_TRUE(PacketCodec::Decode(bytes.data(), bytes.size(), kToClient, out, e)) << e.reason;
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(std::get<PlayerJoined>(out[0]).player.nickname, "Ann");
    EXPECT_EQ(std::get<MasterChanged>(out[1]).master, 2);
    EXPECT_EQ(std::get<Destroyed>(out[2]).viewId, 2001);
}

TEST(Protocol, EveryTruncationIsRefused) {
    CreateRoom m{"Game12", "", {}, {{"md", Value(uint8_t(1))}, {"st", Value(12.5)}}};
    m.options.lobbyKeys = {"md", "st"};
    auto bytes = Encode(m);
    // The loop begins with zero bytes and ends one short of the full message. The packet must hold
    // a single message for this to work: with two, a cut between them would leave a valid shorter
    // packet.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + n);
        EXPECT_FALSE(Decodes(cut, kToServer)) << "length " << n;
    }
    // The whole message is accepted, which shows that the refusals above come from the cut and not
    // from the message itself.
    EXPECT_TRUE(Decodes(bytes, kToServer));
}

TEST(Protocol, WriterRefusesWhatTheReaderWouldRefuse) {
    struct Case {
        const char* what;
        Message message;
    };
    // The size and depth cases go just past their limits. Multiplying INFINITY by 1.0 turns a
    // float into a double, so the double check is the one reached. In the bad string, 0xC3 opens a
    // two-byte character and 0x28 cannot continue it. The stream's byte array fills the payload
    // limit alone, so its other fields push it over.
    const Case cases[] = {
        {"NaN float", Rpc{1001, "M", RpcTarget::All, {Value(std::nanf(""))}}},
        {"infinite double", Rpc{1001, "M", RpcTarget::All, {Value(INFINITY * 1.0)}}},
        {"empty method name", Rpc{1001, "", RpcTarget::All, {}}},
        {"view id 0", Destroy{0}},
        {"nesting too deep", Rpc{1001, "M", RpcTarget::All, {Nested(kMaxValueDepth + 1)}}},
        {"string too long", Rpc{1001, "M", RpcTarget::All, {Value(std::string(kMaxStringBytes + 1, 'a'))}}},
        {"invalid UTF-8", SetNickname{std::string("\xC3\x28", 2)}},
        {"no view ids", Instantiate{{}, "Soldier", {}, {}, 0, {}, false}},
        {"payload over the stream limit", StreamUpdate{1001, 1, {1}, {Value(ByteArray(kMaxUnreliablePayload, 1))}}},
        {"unknown settings bits", SetRoomProperties{{}, {}, 8, 0, true, true}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> out;
        EXPECT_FALSE(PacketCodec::Append(out, c.message)) << c.what;
        // A refused message must leave no partial bytes behind, or they would go out in front of
        // the next message added to the same buffer.
        EXPECT_TRUE(out.empty()) << c.what;
    }
}

TEST(Protocol, MalformedBytesAreRefused) {
    // The body is 4 + 1 + 4 + 1 + 1 + 1 + 1 = 13 bytes, and the offsets are counted back from its
    // end, where the last four bytes are target, count, tag and bool.
    auto rpc = Encode(Rpc{1001, "Fire", RpcTarget::All, {Value(true)}});
    // [type][len][view id x4][name len][F i r e][target][count][tag][bool]
    const size_t boolAt = rpc.size() - 1, tagAt = rpc.size() - 2, targetAt = rpc.size() - 4;
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> mutate;
        DecodeRules rules;
    };
    // The length cases start from 13. Trailing bytes: the length says 14 and 14 are present, but
    // the fields use only 13. Too long: it says 18 while 13 follow. Non-minimal: 0x0D becomes 0x8D
    // 0x00, which is still 13 but spelled in two bytes. Two cases leave the bytes alone and change
    // only the rules.
    const Case cases[] = {
        {"bool that is 2", [&](auto& b) { b[boolAt] = 2; }, kToServer},
        {"unknown value tag", [&](auto& b) { b[tagAt] = kValueTypeCount; }, kToServer},
        {"unknown call target", [&](auto& b) { b[targetAt] = kRpcTargetCount; }, kToServer},
        {"unknown message type", [](auto& b) { b[0] = 200; }, kToServer},
        {"client message sent to a client", [](auto&) {}, kToClient},
        {"reliable message on the stream channel", [](auto&) {}, DecodeRules{Direction::ToServer, Channel::Unreliable}},
        {"trailing bytes inside the message", [](auto& b) { b[1] += 1; b.push_back(0); }, kToServer},
        {"length longer than the packet", [](auto& b) { b[1] += 5; }, kToServer},
        {"non-minimal varint length", [](auto& b) { b[1] |= 0x80; b.insert(b.begin() + 2, 0x00); }, kToServer},
        {"empty packet", [](auto& b) { b.clear(); }, kToServer},
    };
    for (const auto& c : cases) {
        // Each case damages its own copy, so the changes do not add up and `rpc` is still whole
        // for the check after the loop.
        auto bytes = rpc;
        c.mutate(bytes);
        std::string why;
        EXPECT_FALSE(Decodes(bytes, c.rules, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    EXPECT_TRUE(Decodes(rpc, kToServer));
}

TEST(Protocol, TableKeysMustBeStrictlyIncreasing) {
    // A table {"b": null, "a": null} written by hand in the wrong order, then with a repeat.
    for (const char* second : {"a", "b"}) {
        // Two entries, each made of a key length, a key and a null tag. The second key is "a",
        // which is out of order, and then "b", which is a repeat.
        std::vector<uint8_t> payload = {2, 1, 'b', 0, 1, uint8_t(second[0]), 0};
        payload.push_back(0);  // JoinRandomRoom's maxPlayers
        std::vector<uint8_t> bytes = {uint8_t(MessageType::JoinRandomRoom), uint8_t(payload.size())};
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        std::string why;
        EXPECT_FALSE(Decodes(bytes, kToServer, &why)) << second;
        // The reason is checked too, because a slip in these handwritten bytes would also be
        // refused, but for something other than key order.
        EXPECT_NE(why.find("strictly increasing"), std::string::npos) << why;
    }
}

TEST(Protocol, OversizedInputIsFlaggedAsTooLarge) {
    // A reliable message announcing more than its channel allows.
    std::vector<uint8_t> bytes = {uint8_t(MessageType::Rpc), 0x81, 0x80, 0x01};  // 16385
    // The varint reads 1 + (0 << 7) + (1 << 14) = 16385. More zero bytes than the reliable limit
    // follow it.
    bytes.resize(bytes.size() + kMaxReliablePayload + 1, 0);
    std::vector<Message> out;
    DecodeError e;
    EXPECT_FALSE(PacketCodec::Decode(bytes.data(), bytes.size(), kToServer, out, e));
    EXPECT_TRUE(e.tooLarge);
    // Here the packet as a whole is one byte over its limit, whatever its contents.
    std::vector<uint8_t> huge(kMaxPacketBytes + 1, 0);
    EXPECT_FALSE(PacketCodec::Decode(huge.data(), huge.size(), kToServer, out, e));
    EXPECT_TRUE(e.tooLarge);
}

TEST(Protocol, HostileCountsDoNotAllocateAhead) {
    // An array claiming 512 elements with none following: refused as truncated.
    std::vector<uint8_t> payload = {0xE9, 0x03, 0, 0, 1, 'M', 0, uint8_t(ValueType::Array), 0x80, 0x04};
    std::vector<uint8_t> bytes = {uint8_t(MessageType::Rpc), uint8_t(payload.size())};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    std::string why;
    EXPECT_FALSE(Decodes(bytes, kToServer, &why));
}

TEST(Protocol, AStreamCarriesItsPartsAndItsValuesInRunsOfOneType) {
    const DecodeRules up{Direction::ToServer, Channel::Unreliable};
    // `parts` holds how many values belong to each part: 3, then none, then 2. Their sum must
    // equal the number of values, here 5.
    StreamUpdate m{1001, 300, {3, 0, 2},
                   {Value(int16_t(100)), Value(int16_t(-100)), Value(int16_t(3599)), Value(true), Value(int16_t(5))}};
    auto bytes = Encode(m);
    // [16][len][view 1001 varint: E9 07][seq 300 varint: AC 02][parts 3: 03 00 02][runs]
    const std::vector<uint8_t> expected = {16,   23,   0xE9, 0x07, 0xAC, 0x02, 0x03, 0x03, 0x00, 0x02, 0x03, 0x03,
                                           0x64, 0x00, 0x9C, 0xFF, 0x0F, 0x0E, 0x01, 0x01, 0x01, 0x03, 0x01, 0x05, 0x00};
    // After the parts come runs of tag, count and values. 03 03 opens three shorts, low byte
    // first: 64 00 is 100, 9C FF is -100 and 0F 0E is 3599. 01 01 01 is one bool, true, and 03 01
    // 05 00 is one short, 5. The body is 2 + 2 + 4 + 8 + 3 + 4 = 23 bytes.
    EXPECT_EQ(bytes, expected);
    std::vector<Message> out;
    DecodeError e;
    ASSERT_TRUE(PacketCodec::Decode(bytes.data(), bytes.size(), up, out, e)) << e.reason;
    const auto& back = std::get<StreamUpdate>(out[0]);
    EXPECT_EQ(back.parts, m.parts);
    ASSERT_EQ(back.values.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(back.values[i] == m.values[i]) << i;

    // A character's state: nine shorts in one part are 13 bytes of stream instead of 28.
    StreamUpdate state{1001, 1, {9}, ValueArray(9, Value(int16_t(-1)))};
    // The terms are type and length, view id, sequence, part count with its one entry, run tag
    // with its count, and nine shorts of two bytes: 27 in all.
    EXPECT_EQ(PacketCodec::Measure(state), 2u + 2 + 1 + 2 + 2 + 18);

    struct Case {
        const char* what;
        std::vector<uint8_t> stream;  // what follows the sequence
    };
    // Each stream starts with the part count and the part sizes, then the runs. In the first case
    // 01 02 promises one part of two values, and two neighbouring runs of shorts supply them where
    // a single run of two is the only accepted form. In the last, 0x11 announces 17 parts.
    const Case cases[] = {
        {"two runs of one type", {0x01, 0x02, 0x03, 0x01, 0x01, 0x00, 0x03, 0x01, 0x02, 0x00}},
        {"an empty run", {0x01, 0x01, 0x02, 0x00, 0x03, 0x01, 0x01, 0x00}},
        {"a run longer than the parts", {0x01, 0x01, 0x03, 0x02, 0x01, 0x00, 0x02, 0x00}},
        {"fewer values than the parts", {0x01, 0x02, 0x03, 0x01, 0x01, 0x00}},
        {"too many parts", {0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // The length is worked out from the real body (two bytes of view id, one of sequence, then
        // the stream), so the envelope is correct and the refusal has to come from the stream.
        std::vector<uint8_t> b = {16, uint8_t(2 + 1 + c.stream.size()), 0xE9, 0x07, 0x01};
        b.insert(b.end(), c.stream.begin(), c.stream.end());
        std::string why;
        EXPECT_FALSE(Decodes(b, up, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}
