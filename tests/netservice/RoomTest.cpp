// What happens inside a room: master client, properties, the event cache, room objects.
#include <gtest/gtest.h>

#include "ServiceHarness.h"

using namespace nettest;

namespace {

// `peer` instantiates one object with one view and returns its view id.
int32_t Spawn(Peer& peer, const std::string& templateName, bool roomObject = false, ValueArray data = {}) {
    // The id comes from the session's own allocator, and `roomObject` picks the range: the room's
    // shared one or the one that belongs to this actor.
    auto ids = peer->AllocateViewIds(1, roomObject);
    EXPECT_EQ(ids.size(), 1u);
    Instantiate m;
    m.viewIds = ids;
    m.templateName = templateName;
    m.position = {1, 2, 3};
    m.data = std::move(data);
    m.roomObject = roomObject;
    // True means only that the request was sent. The server's refusal comes later as an
    // OperationFailed event, so callers run the harness before they look at the effect.
    EXPECT_TRUE(peer->SendInstantiate(m));
    return ids.front();
}

// Keeps the order and the repeats, so a test can check with one comparison what was replayed and
// in which sequence.
std::vector<std::string> RpcNames(const Peer& p) {
    std::vector<std::string> names;
    for (auto* e : p.All(SessionEventType::Rpc)) names.push_back(e->rpc.method);
    return names;
}

}  // namespace

TEST(Room, MasterSwitchesToTheLowestActorWhenTheMasterLeaves) {
    ServiceHarness h;
    Peer& a = h.Connect("A");
    Peer& b = h.Connect("B");
    Peer& c = h.Connect("C");
    Peer& d = h.Connect("D");
    h.Create(a, "R");
    h.Join(b, "R");
    h.Join(c, "R");
    h.Join(d, "R");
    // B leaves first, so that "lowest" is not simply "next".
    b->LeaveRoom();
    // Lets the server handle B's departure before A's. Otherwise B could still be in the room, and
    // the lowest actor, when the new master is chosen.
    h.Run(50);
    a->LeaveRoom();
    ASSERT_TRUE(h.RunUntil([&] { return c->IsMasterClient(); }));
    // D is read with no further wait, so the switch must have reached it by the time C knows of
    // it.
    EXPECT_EQ(d->Room()->master, c->LocalActor());
    EXPECT_EQ(d.Last(SessionEventType::MasterClientSwitched)->actor, c->LocalActor());
    EXPECT_FALSE(d->IsMasterClient());
}

TEST(Room, PropertiesWithAnExpectedValueAreWrittenOnlyIfItStillHolds) {
    ServiceHarness h;
    Peer& a = h.ConnectAndCreate("A", "R");
    Peer& b = h.ConnectAndJoin("B", "R");
    // Both race to write the start time only if none is there yet; one wins.
    a->SetRoomProperties({{"st", Value(10.0)}}, {{"st", Value()}});
    b->SetRoomProperties({{"st", Value(20.0)}}, {{"st", Value()}});
    h.Run(100);
    ASSERT_NE(a->Room()->Property("st"), nullptr);
    // Which value won is left open; what matters is that both peers hold the same one.
    EXPECT_EQ(*a->Room()->Property("st"), *b->Room()->Property("st"));
    size_t refusals = a.Count(SessionEventType::OperationFailed) + b.Count(SessionEventType::OperationFailed);
    EXPECT_EQ(refusals, 1u);
    // A write that expects the present value goes through; a stale one does not.
    Value now = *a->Room()->Property("st");
    // `now` is 10 or 20, whichever won, and still matches the room, so 30 is written.
    b->SetRoomProperties({{"st", Value(30.0)}}, {{"st", now}});
    h.Run(50);
    EXPECT_EQ(*a->Room()->Property("st"), Value(30.0));
    // `now` has not changed but the room holds 30, so this write is refused and B still sees 30
    // afterwards.
    a->SetRoomProperties({{"st", Value(40.0)}}, {{"st", now}});
    h.Run(50);
    EXPECT_EQ(*b->Room()->Property("st"), Value(30.0));
    EXPECT_EQ(a.Last(SessionEventType::OperationFailed)->code, ErrorCode::ExpectedValueMismatch);
    // Null removes.
    a->SetRoomProperties({{"st", Value()}});
    h.Run(50);
    EXPECT_EQ(b->Room()->Property("st"), nullptr);
}

TEST(Room, BufferedCallAndInstantiateReplayToALateJoinerAndVanishWithTheirSender) {
    ServiceHarness h;
    Peer& a = h.ConnectAndCreate("A", "R");
    Peer& b = h.ConnectAndJoin("B", "R");
    int32_t soldier = Spawn(b, "Soldier", false, {Value(uint8_t(2))});
    b->SendRpc(soldier, "SetTeam", RpcTarget::AllBuffered, {Value(uint8_t(2))});
    b->SendRpc(soldier, "Wave", RpcTarget::Others, {});  // not buffered
    // OthersBuffered is cached like AllBuffered; the two differ only in who gets the call at the
    // time it is made. A late joiner receives both.
    b->SendRpc(soldier, "SetSkin", RpcTarget::OthersBuffered, {Value("red")});
    h.Run(50);

    Peer& late = h.Connect("Late");
    h.Join(late, "R");
    h.Run(50);
    ASSERT_EQ(late.Count(SessionEventType::Instantiated), 1u);
    const auto& inst = late.Last(SessionEventType::Instantiated)->instantiated;
    EXPECT_EQ(inst.templateName, "Soldier");
    EXPECT_EQ(inst.creator, b->LocalActor());
    EXPECT_EQ(inst.data, ValueArray{Value(uint8_t(2))});
    // The cached calls come back in the order they were sent, with Wave missing because a plain
    // Others call is not kept.
    EXPECT_EQ(RpcNames(late), (std::vector<std::string>{"SetTeam", "SetSkin"}));
    // A replayed call still names the peer that made it, so a late joiner can handle it like a
    // live one.
    EXPECT_EQ(late.Last(SessionEventType::Rpc)->rpc.sender, b->LocalActor());
    // The instantiation came before the calls on it.
    size_t instAt = 0, firstRpcAt = 0;
    // `firstRpcAt` is set only while it is 0, so it keeps the first call rather than the last. Had
    // no call arrived it would stay 0 and the comparison below would fail.
    for (size_t i = 0; i < late.events.size(); ++i) {
        if (late.events[i].type == SessionEventType::Instantiated) instAt = i;
        if (late.events[i].type == SessionEventType::Rpc && !firstRpcAt) firstRpcAt = i;
    }
    EXPECT_LT(instAt, firstRpcAt);

    b->LeaveRoom();
    ASSERT_TRUE(h.RunUntil([&] { return late.Count(SessionEventType::Destroyed) == 1; }));
    EXPECT_EQ(late.Last(SessionEventType::Destroyed)->viewId, soldier);
    // B's departure must empty the cache of both its instantiation and its calls. A cached
    // nothing, so the count goes down to exactly 0.
    EXPECT_EQ(h.server.FindRoom("1", "R")->Cache().Count(), 0u);
    Peer& later = h.Connect("Later");
    h.Join(later, "R");
    h.Run(50);
    EXPECT_EQ(later.Count(SessionEventType::Instantiated), 0u);
    EXPECT_EQ(later.Count(SessionEventType::Rpc), 0u);
}

TEST(Room, DestroyPurgesTheViewsCachedCalls) {
    ServiceHarness h;
    Peer& a = h.Connect("A");
    h.Create(a, "R");
    int32_t crate = Spawn(a, "Crate");
    int32_t barrel = Spawn(a, "Barrel");
    // The same method is called on both objects, so only the view id tells the cached calls apart
    // when one object is destroyed.
    a->SendRpc(crate, "Paint", RpcTarget::AllBuffered, {Value(1)});
    a->SendRpc(barrel, "Paint", RpcTarget::AllBuffered, {Value(2)});
    h.Run(50);
    a->SendDestroy(crate);
    h.Run(50);
    Peer& late = h.Connect("Late");
    h.Join(late, "R");
    h.Run(50);
    // The late joiner sees one object and one call, both the barrel's: destroying the crate
    // removed its cached instantiation as well as its call.
    ASSERT_EQ(late.Count(SessionEventType::Instantiated), 1u);
    EXPECT_EQ(late.Last(SessionEventType::Instantiated)->viewId, barrel);
    ASSERT_EQ(late.Count(SessionEventType::Rpc), 1u);
    EXPECT_EQ(late.Last(SessionEventType::Rpc)->viewId, barrel);
}

TEST(Room, RoomObjectsOutliveTheirCreatorAndFollowTheMaster) {
    ServiceHarness h;
    Peer& a = h.ConnectAndCreate("A", "R");
    Peer& b = h.ConnectAndJoin("B", "R");
    int32_t flag = Spawn(a, "Flag", true);
    EXPECT_GE(flag, kFirstRoomObjectView);
    EXPECT_LE(flag, kLastRoomObjectView);
    h.Run(50);
    // Nobody transfers the flag in this test. A room object belongs to whoever is master, so
    // `IsMine` changes sides when A leaves.
    EXPECT_TRUE(a->IsMine(flag));
    EXPECT_FALSE(b->IsMine(flag));
    a->LeaveRoom();
    ASSERT_TRUE(h.RunUntil([&] { return b->IsMasterClient(); }));
    EXPECT_TRUE(b->IsMine(flag));
    // An ordinary object would be destroyed along with its creator's departure; a room object
    // stays, and so does its cache entry, which is why the late joiner below still receives it.
    EXPECT_EQ(b.Count(SessionEventType::Destroyed), 0u);
    Peer& late = h.Connect("Late");
    h.Join(late, "R");
    h.Run(50);
    EXPECT_EQ(late.Count(SessionEventType::Instantiated), 1u);
    // Only the master creates room objects.
    auto ids = std::vector<int32_t>{kFirstRoomObjectView + 7};
    // B is master by now, so Late is refused for its role: the code is NotAllowed and not
    // BadViewId.
    late->SendInstantiate(Instantiate{ids, "Flag", {}, {}, 0, {}, true});
    ASSERT_TRUE(h.RunUntil([&] { return late.Count(SessionEventType::OperationFailed) == 1; }));
    EXPECT_EQ(late.Last(SessionEventType::OperationFailed)->code, ErrorCode::NotAllowed);
}

TEST(Room, InstantiateRefusesViewIdsOutsideTheSendersRange) {
    ServiceHarness h;
    Peer& a = h.ConnectAndCreate("A", "R");
    Peer& b = h.ConnectAndJoin("B", "R");
    // An actor's views start at its number times kViewsPerActor, plus 1. This id is therefore the
    // first of A's range and outside B's.
    int32_t theirs = a->LocalActor() * kViewsPerActor + 1;
    struct Case {
        std::vector<int32_t> ids;
        ErrorCode code;
    };
    int32_t mine = b->LocalActor() * kViewsPerActor;
    const Case cases[] = {
        {{theirs}, ErrorCode::BadViewId},
        {{mine}, ErrorCode::BadViewId},  // suffix 0 is nobody's
        {{mine + 1, mine + 1}, ErrorCode::BadViewId},
        {{42}, ErrorCode::BadViewId},  // a scene view
    };
    for (const auto& c : cases) {
        // The wait below looks for exactly one failure, so the one left by the previous case has
        // to be cleared first.
        b.ClearEvents();
        ASSERT_TRUE(b->SendInstantiate(Instantiate{c.ids, "X", {}, {}, 0, {}, false}));
        ASSERT_TRUE(h.RunUntil([&] { return b.Count(SessionEventType::OperationFailed) == 1; }));
        EXPECT_EQ(b.Last(SessionEventType::OperationFailed)->code, c.code);
    }
    // Relies on B's first allocated id being `mine + 1`, the one reused below. The ids in the
    // cases were written by hand and did not advance the allocator, and the refused duplicate
    // request must not have reserved the id either.
    Spawn(b, "X");
    h.Run(30);
    b.ClearEvents();
    b->SendInstantiate(Instantiate{{mine + 1}, "Y", {}, {}, 0, {}, false});
    ASSERT_TRUE(h.RunUntil([&] { return b.Count(SessionEventType::OperationFailed) == 1; }));
    EXPECT_EQ(b.Last(SessionEventType::OperationFailed)->code, ErrorCode::ViewIdTaken);
    // A saw only the "X" that succeeded; none of the refused requests was passed on to the others.
    EXPECT_EQ(a.Count(SessionEventType::Instantiated), 1u);
}

TEST(Room, TheEventCacheIsBounded) {
    ServerConfig config;
    config.cacheMaxEntries = 5;
    ServiceHarness h({}, config);
    Peer& a = h.Connect("A");
    h.Create(a, "R");
    int32_t v = Spawn(a, "Crate");
    for (int i = 0; i < 10; ++i) a->SendRpc(v, "Tick", RpcTarget::AllBuffered, {Value(i)});
    h.Run(50);
    EXPECT_EQ(h.server.FindRoom("1", "R")->Cache().Count(), 5u);
    // The crate's instantiation takes one of the five entries, which leaves room for four calls.
    // The other 10 - 4 = 6 are refused, and the entries already cached are kept.
    EXPECT_EQ(a.Count(SessionEventType::OperationFailed), 6u);
    EXPECT_EQ(a.Last(SessionEventType::OperationFailed)->code, ErrorCode::CacheFull);
}

TEST(Room, OwnershipRequestReachesTheOwnerWhoMayTransfer) {
    ServiceHarness h;
    Peer& a = h.Connect("A");
    Peer& b = h.Connect("B");
    Peer& c = h.Connect("C");
    h.Create(a, "R");
    h.Join(b, "R");
    int32_t car = Spawn(a, "Car");
    h.Run(30);
    // C joins once the car exists, so it knows the car from the replay and must still follow the
    // transfer that comes next.
    h.Join(c, "R");
    // Asking changes nothing by itself: the request is delivered to A, and the owner changes only
    // when A answers with a transfer.
    b->RequestOwnership(car);
    ASSERT_TRUE(h.RunUntil([&] { return a.Count(SessionEventType::OwnershipRequested) == 1; }));
    EXPECT_EQ(a.Last(SessionEventType::OwnershipRequested)->actor, b->LocalActor());
    a->TransferOwnership(car, b->LocalActor());
    ASSERT_TRUE(h.RunUntil([&] { return b->IsMine(car); }));
    EXPECT_EQ(c->EffectiveOwner(car), b->LocalActor());
    // A late joiner learns the current owner, not the creator.
    Peer& late = h.Connect("Late");
    h.Join(late, "R");
    h.Run(50);
    EXPECT_EQ(late->EffectiveOwner(car), b->LocalActor());
    // When the new owner leaves, the view goes back to its creator.
    b->LeaveRoom();
    // B owned the car but did not create it, so its departure hands the car back to A where an
    // object of B's own making would be destroyed.
    ASSERT_TRUE(h.RunUntil([&] { return a->IsMine(car); }));
    EXPECT_EQ(c->EffectiveOwner(car), a->LocalActor());
}

TEST(Room, NicknamesTravel) {
    ServiceHarness h;
    Peer& a = h.ConnectAndCreate("A", "R");
    Peer& b = h.ConnectAndJoin("B", "R");
    b->SetNickname("Player");
    ASSERT_TRUE(h.RunUntil([&] { return a.Count(SessionEventType::NicknameChanged) == 1; }));
    // `at` throws if B is missing from A's player list, so this also checks that the rename kept
    // the entry under the same actor number.
    EXPECT_EQ(a->Room()->players.at(b->LocalActor()), "Player");
}
