// The engine side of the room service with several worlds: networked instantiate, views,
// remote calls and their permissions, streams at the send rate, ownership, destroy, replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "NetTestComponents.h"
#include "netservice/protocol/SendGrid.h"
#include "WorldsHarness.h"
#include "engine/core/GameObject.h"
#include "netservice/client/NetworkTemplates.h"

using namespace nettest;
using namespace netservice;

namespace {

// Gives null when p has no view of that id, so callers wait for the view before they use the
// result.
NetTestPlayer* FindPlayer(Peer2& p, int32_t viewId) {
    NetworkView* v = p.net->FindView(viewId);
    return v ? v->GetComponent<NetTestPlayer>() : nullptr;
}

// Builds the same "Method:sender" text that the handlers store; Call("Ping", 1) gives "Ping:1".
std::string Call(const char* name, int32_t actor) { return std::string(name) + ":" + std::to_string(actor); }

}  // namespace

// A creates the object and B's copy is compared field by field: owner, creator, group, data,
// template name, pose and child view.
TEST(Network, InstantiateByTemplateNameReachesThePeersWithPoseGroupAndData) {
    WorldsHarness h;
    Peer2& a = h.AddInRoom("A", "R");
    Peer2& b = h.AddInRoom("B", "R");
    engine::GameObject* mine = h.In(a, [&] {
        return a.net->Instantiate("NetSoldier", {3, 4, 5}, engine::Quaternion::Euler(0, 90, 0), 2,
                                  {Value(uint8_t(1))});
    });
    ASSERT_NE(mine, nullptr);
    NetworkView* v = mine->GetComponent<NetworkView>();
    const int32_t id = v->ViewId();
    // View ids are dealt from a block that starts at the actor number times kViewsPerActor. The
    // first object's root view takes offset 1, and its child's view the offset after it.
    EXPECT_EQ(id, a.net->localActor() * kViewsPerActor + 1);
    // The copy exists only once the message has reached B, and the assert ends the test before a
    // null copy could be used.
    ASSERT_TRUE(h.RunUntil([&] { return b.net->FindView(id) != nullptr; }));
    NetworkView* copy = b.net->FindView(id);
    h.In(b, [&] {
        EXPECT_FALSE(copy->isMine());
        EXPECT_EQ(copy->ownerActor(), a.net->localActor());
        EXPECT_EQ(copy->creatorActor(), a.net->localActor());
        EXPECT_EQ(copy->group(), 2);
        EXPECT_EQ(copy->instantiationData(), ValueArray{Value(uint8_t(1))});
        EXPECT_EQ(copy->templateName(), "NetSoldier");
        EXPECT_NEAR(copy->transform()->position().x, 3, 1e-5);
        EXPECT_NEAR(copy->transform()->eulerAngles().y, 90, 1e-3);
        // The child's view has the same id on both sides.
        auto views = copy->gameObject()->GetComponentsInChildren<NetworkView>(true);
        EXPECT_EQ(views.size(), 2u);
        // The EXPECT above does not stop the test, so the size is checked again before views[1] is
        // read.
        if (views.size() == 2) EXPECT_EQ(views[1]->ViewId(), id + 1);
        return 0;
    });
    h.In(a, [&] { EXPECT_TRUE(v->isMine()); return 0; });
}

// Two components on one object handle the same wire name. Four uint8_t values match
// NetTestPlayer's handler, an int32_t with a Vector3 matches NetTestInventory's, and a lone string
// matches neither.
TEST(Network, CallsPickTheHandlerWhoseParametersMatch) {
    WorldsHarness h;
    Peer2& a = h.AddInRoom("A", "R");
    Peer2& b = h.AddInRoom("B", "R");
    engine::GameObject* o = h.In(a, [&] { return a.net->Instantiate("NetSoldier", {}, {}); });
    int32_t id = o->GetComponent<NetworkView>()->ViewId();
    ASSERT_TRUE(h.RunUntil([&] { return b.net->FindView(id); }));
    h.In(a, [&] {
        NetworkView* v = o->GetComponent<NetworkView>();
        v->RPC("UpdStateOnNew", RpcTarget::Others, uint8_t(70), uint8_t(1), uint8_t(2), uint8_t(3));
        v->RPC("UpdStateOnNew", RpcTarget::Others, int32_t(5001), engine::Vector3{1, 2, 3});
        v->RPC("UpdStateOnNew", RpcTarget::Others, std::string("no such overload"));
        return 0;
    });
    h.Run(0.2f);
    NetworkView* copy = b.net->FindView(id);
    auto* player = copy->GetComponent<NetTestPlayer>();
    auto* inventory = copy->GetComponent<NetTestInventory>();
    int32_t actorA = a.net->localActor();
    // One entry in each list shows that each call ran in the matching component alone, not in
    // both.
    EXPECT_EQ(player->calls, std::vector<std::string>{Call("UpdStateOnNew", actorA)});
    EXPECT_EQ(inventory->calls, std::vector<std::string>{Call("UpdStateOnNew", actorA)});
    // Only the string call counts as refused. The log names it with its argument types, which
    // tells it from the two that matched.
    EXPECT_EQ(b.net->refusedCalls(), 1u);
    EXPECT_TRUE(b.Logged("UpdStateOnNew(string)"));
}

// Permissions are checked where a call arrives, against its sender. B owns the object, A is master
// and C is neither, so the same view is called from all three roles.
TEST(Network, HandlersRefuseCallersTheyDoNotAccept) {
    WorldsHarness h;
    Peer2& a = h.AddInRoom("A", "R");  // master
    Peer2& b = h.AddInRoom("B", "R");
    Peer2& c = h.AddInRoom("C", "R");
    engine::GameObject* o = h.In(b, [&] { return b.net->Instantiate("NetSoldier", {}, {}); });
    int32_t id = o->GetComponent<NetworkView>()->ViewId();
    ASSERT_TRUE(h.RunUntil([&] { return a.net->FindView(id) && c.net->FindView(id); }));
    int32_t actorA = a.net->localActor(), actorB = b.net->localActor(), actorC = c.net->localActor();

    // C is neither owner nor master: its owner-only and master-only calls stop at every receiver.
    h.In(c, [&] {
        NetworkView* v = c.net->FindView(id);
        v->RPC("UpdateHP", RpcTarget::Others, uint8_t(1));
        v->RPC("KickPlayer", RpcTarget::Others, int32_t(id));
        // DamageRPC accepts anyone, so this one gets through and shows that C's other two calls
        // were stopped by permission and not by a lost link.
        v->RPC("DamageRPC", RpcTarget::Others, uint8_t(10), int32_t(0));
        return 0;
    });
    h.Run(0.2f);
    // The master may kick; the owner may set hit points (and runs its own call at once).
    h.In(a, [&] { a.net->FindView(id)->RPC("KickPlayer", RpcTarget::Others, int32_t(id)); return 0; });
    // Lets the kick arrive before B's own call; the order in onB->calls depends on it.
    h.Run(0.2f);
    h.In(b, [&] { o->GetComponent<NetworkView>()->RPC("UpdateHP", RpcTarget::All, uint8_t(50)); return 0; });
    // Checked before the worlds run again: with RpcTarget::All the sender's own handler has
    // already run when RPC returns.
    EXPECT_EQ(o->GetComponent<NetTestPlayer>()->hp, 50);
    h.Run(0.2f);

    auto* onB = o->GetComponent<NetTestPlayer>();
    // B's hp went from 70 to 60 by C's damage and was then set to 50 by its own call. C's UpdateHP
    // with 1 left no entry.
    EXPECT_EQ(onB->calls, (std::vector<std::string>{Call("DamageRPC", actorC), Call("KickPlayer", actorA),
                                                     Call("UpdateHP", actorB)}));
    auto* onA = FindPlayer(a, id);
    // A has no KickPlayer entry, since Others leaves out the sender and C's kick was refused here.
    EXPECT_EQ(onA->calls, (std::vector<std::string>{Call("DamageRPC", actorC), Call("UpdateHP", actorB)}));
    EXPECT_EQ(onA->hp, 50);
    // C's UpdateHP and KickPlayer were refused once by each receiver, which makes two on A and two
    // on B.
    EXPECT_EQ(a.net->refusedCalls(), 2u);
    EXPECT_EQ(b.net->refusedCalls(), 2u);
    EXPECT_TRUE(a.Logged("not allowed"));
}

// Members whose world clocks started at other moments, over a link with delay, still write their
// streams at the same instants of the room's network time: the server gets a room's states in
// one burst. Each write lands within one frame after an instant of its room's grid, all members
// of a room write the same ticks, and a second room writes on the phase its own name gives it.
TEST(Network, StreamsOfAllMembersGoOutOnOneGridOfNetworkTime) {
    WorldsHarness h({25, 0, 0, 0});
    struct Writer {
        const char* name;
        const char* room;
        NetTestPlayer* player = nullptr;
    };
    Writer writers[] = {{"A", "R"}, {"B", "R"}, {"C", "R"}, {"D", "S"}, {"E", "S"}};
    const float skews[] = {0.0f, 0.37f, 0.81f, 0.23f, 0.55f};  // how much later each world's clock starts
    for (auto& w : writers) {
        // The index comes from the element's address, so w must be a reference into writers. The
        // runs add up: B joins at least 0.37 s after A, and C another 0.81 s or more after B.
        h.Run(skews[&w - writers]);
        Peer2& p = h.AddInRoom(w.name, w.room);
        engine::GameObject* o = h.In(p, [&] { return p.net->Instantiate("NetSoldier", {}, {}); });
        ASSERT_NE(o, nullptr);
        w.player = o->GetComponent<NetTestPlayer>();
    }
    h.Run(1.0f);  // every clock synced
    // Writes made before the clocks were synced may lie off the grid and are dropped from the
    // measurement.
    for (auto& w : writers) w.player->writeTimes.clear();
    h.Run(2.0f);
    // The grid is the default send rate of 8 a second, so 0.125 s between instants; a frame is
    // about 0.0167 s.
    const double grid = 1.0 / 8, frame = 1.0 / 60;
    // Far enough apart that a write of one room never passes for the other's.
    const double phaseR = StreamPhase("R") * grid, phaseS = StreamPhase("S") * grid;
    const double apart = std::fabs(phaseR - phaseS);
    // Phases wrap around the grid, so the shorter way round counts. Phases of 0.010 and 0.115
    // differ by 0.105, but by only 0.020 across the wrap, which is less than two frames and would
    // fail here.
    ASSERT_GT(std::min(apart, grid - apart), 2 * frame);
    std::vector<std::vector<long>> ticks(std::size(writers));
    for (size_t i = 0; i < std::size(writers); ++i) {
        const Writer& w = writers[i];
        const double phase = StreamPhase(w.room) * grid;
        // Two seconds hold 16 instants; 15 allows for one lost at the window's edge.
        ASSERT_GE(w.player->writeTimes.size(), 15u) << w.name;
        for (double t : w.player->writeTimes) {
            // The number of the last grid instant at or before the write. With phase 0, a write at
            // 1.26 gives 10.08 and so slot 10, which is 0.01 s after its instant at 1.25. The
            // small addend keeps a write exactly on an instant from being rounded down into the
            // slot before.
            const double slot = std::floor((t - phase) / grid + 1e-6);
            // Worlds act once a frame, so a write may come up to one frame after its instant; 2 ms
            // more are allowed.
            EXPECT_LT(t - phase - slot * grid, frame + 0.002) << w.name << " wrote at " << t;
            ticks[i].push_back(std::lround(slot));
        }
    }
    // Within a room the same ticks, give or take the window's edges.
    for (size_t i = 1; i < std::size(writers); ++i) {
        // Index of the first writer in the same room, 0 for R and 3 for S. The others are compared
        // with it, and it is not compared with itself.
        size_t first = std::string(writers[i].room) == "R" ? 0 : 3;
        if (first == i) continue;
        std::vector<long> common;
        // set_intersection needs both ranges sorted. The ticks were added in the order of writing,
        // so they ascend as long as the network time does.
        std::set_intersection(ticks[first].begin(), ticks[first].end(), ticks[i].begin(), ticks[i].end(),
                              std::back_inserter(common));
        EXPECT_GE(common.size(), ticks[first].size() - 1) << writers[i].name;
    }
}

TEST(Network, TheOwnerStreamsAtTheSendRateAndCopiesRead) {
    WorldsHarness h;
    Peer2& a = h.AddInRoom("A", "R");
    Peer2& b = h.AddInRoom("B", "R");
    engine::GameObject* o = h.In(a, [&] { return a.net->Instantiate("NetSoldier", {1, 2, 3}, {}); });
    int32_t id = o->GetComponent<NetworkView>()->ViewId();
    ASSERT_TRUE(h.RunUntil([&] { return b.net->FindView(id); }));
    auto* writer = o->GetComponent<NetTestPlayer>();
    auto* reader = FindPlayer(b, id);
    // Streams may already have gone out while B waited for the object, so both counters are
    // compared with a baseline.
    int w0 = writer->writes, r0 = reader->reads;
    h.Run(2.0f);
    EXPECT_EQ(writer->writes - w0, 16);  // 8 a second by default, on the clock's grid
    // One more or less is allowed on the reading side, because a stream can be under way at either
    // end of the two seconds.
    EXPECT_NEAR(reader->reads - r0, 16, 1);
    // A copy that its world does not own only reads, although it is the same component as the
    // writer.
    EXPECT_EQ(reader->writes, 0);
    EXPECT_NEAR(reader->received.y, 2, 1e-5);

    // The rate is changed while the object is live and must hold from then on: about 30 writes in
    // the next second instead of 8.
    a.net->sendRate = 30;
    o->transform()->SetPosition({7, 8, 9});
    w0 = writer->writes;
    h.Run(1.0f);
    EXPECT_NEAR(writer->writes - w0, 30, 3);
    // The new x arriving shows that each write takes the current position, not the one from the
    // instantiate.
    EXPECT_NEAR(reader->received.x, 7, 1e-5);
}

TEST(Network, WithNothingListedEveryBehaviourOfTheObjectCarriesTheStream) {
    WorldsHarness h;
    Peer2& a = h.AddInRoom("A", "R");
    Peer2& b = h.AddInRoom("B", "R");
    engine::GameObject* o = h.In(a, [&] { return a.net->Instantiate("NetCrate", {4, 5, 6}, {}); });
    int32_t id = o->GetComponent<NetworkView>()->ViewId();
    ASSERT_TRUE(h.RunUntil([&] { return b.net->FindView(id); }));
    h.Run(0.5f);
    auto* copy = b.net->FindView(id)->GetComponent<NetTestMover>();
    // Half a second at 8 a second is 4 streams; 3 leaves room for one still under way.
    EXPECT_GE(copy->reads, 3);
    EXPECT_NEAR(copy->received.z, 6, 1e-5);
}

// Three views with three options are asked for by B in one go: the soldier passes at once, the car
// only after A's handler agrees, and the soldier's child view never.
TEST(Network, OwnershipFollowsTheViewsOption) {
    WorldsHarness h;
    Peer2& a = h.AddInRoom("A", "R");
    Peer2& b = h.AddInRoom("B", "R");
    engine::GameObject* soldier = h.In(a, [&] { return a.net->Instantiate("NetSoldier", {}, {}); });  // Takeover
    engine::GameObject* car = h.In(a, [&] { return a.net->Instantiate("NetCar", {}, {}); });          // Request
    int32_t s = soldier->GetComponent<NetworkView>()->ViewId(), c = car->GetComponent<NetworkView>()->ViewId();
    // The gun is the child view of the soldier, so its id follows the root's. It keeps its owner
    // even though the root above it changes hands.
    int32_t gun = s + 1;                                                                            // Fixed
    ASSERT_TRUE(h.RunUntil([&] { return b.net->FindView(s) && b.net->FindView(c); }));
    int asked = 0, moved = 0;
    // Must be subscribed before B asks: the car changes owner only because this handler transfers
    // it.
    a.net->ownershipRequested.Subscribe([&](NetworkView* v, int32_t requester) {
        ++asked;
        v->TransferOwnership(requester);  // the game says yes
    });
    b.net->ownershipTransferred.Subscribe([&](NetworkView*, int32_t) { ++moved; });

    h.In(b, [&] {
        EXPECT_TRUE(b.net->FindView(s)->RequestOwnership());
        EXPECT_TRUE(b.net->FindView(c)->RequestOwnership());
        // True even for the fixed view, so the result does not mean that ownership was granted;
        // that shows only after the run below.
        EXPECT_TRUE(b.net->FindView(gun)->RequestOwnership());
        return 0;
    });
    h.Run(0.3f);
    h.In(b, [&] {
        EXPECT_TRUE(b.net->FindView(s)->isMine());
        EXPECT_TRUE(b.net->FindView(c)->isMine());
        EXPECT_FALSE(b.net->FindView(gun)->isMine());
        return 0;
    });
    // Only the car raised the request event. The takeover went through without asking, and the
    // fixed view was refused without asking.
    EXPECT_EQ(asked, 1);
    // The soldier and the car, as seen on B.
    EXPECT_EQ(moved, 2);
    EXPECT_TRUE(a.Logged("ownership is fixed"));
    // A former owner cannot take it back by transferring, nor stream for it any more.
    h.In(a, [&] { EXPECT_FALSE(soldier->GetComponent<NetworkView>()->TransferOwnership(a.net->localActor())); return 0; });
    auto* aSoldier = soldier->GetComponent<NetTestPlayer>();
    // Taken after the transfer, so an unchanged count half a second later shows that A has stopped
    // streaming the soldier.
    int writes = aSoldier->writes;
    h.Run(0.5f);
    EXPECT_EQ(aSoldier->writes, writes);
}

TEST(Network, DestroyIsTheOwnersAndReachesEveryone) {
    WorldsHarness h;
    Peer2& a = h.AddInRoom("A", "R");
    Peer2& b = h.AddInRoom("B", "R");
    engine::GameObject* o = h.In(a, [&] { return a.net->Instantiate("NetFlag", {}, {}); });
    int32_t id = o->GetComponent<NetworkView>()->ViewId();
    ASSERT_TRUE(h.RunUntil([&] { return b.net->FindView(id); }));
    // B holds only a copy, so its Destroy returns false and must leave the object alone.
    EXPECT_FALSE(h.In(b, [&] { return b.net->Destroy(b.net->FindView(id)); }));
    // Gives a destroy that was sent after all the time to arrive, so the check below would notice
    // it.
    h.Run(0.1f);
    EXPECT_NE(b.net->FindView(id), nullptr);
    EXPECT_TRUE(h.In(a, [&] { return a.net->Destroy(o); }));
    // Only the owner's Destroy takes the copy away on B, and A's own view goes with it.
    ASSERT_TRUE(h.RunUntil([&] { return !b.net->FindView(id); }));
    EXPECT_EQ(a.net->FindView(id), nullptr);
}

// Late enters after the object, the buffered call and the room object were all made, so whatever
// it has of them was replayed to it.
TEST(Network, ALateJoinerGetsObjectsAndBufferedCallsWhichGoWithTheirSender) {
    WorldsHarness h;
    Peer2& a = h.AddInRoom("A", "R");
    Peer2& b = h.AddInRoom("B", "R");
    engine::GameObject* o = h.In(b, [&] { return b.net->Instantiate("NetSoldier", {}, {}, 0, {Value(uint8_t(2))}); });
    int32_t id = o->GetComponent<NetworkView>()->ViewId();
    h.In(b, [&] { o->GetComponent<NetworkView>()->RPC("UpdateHP", RpcTarget::AllBuffered, uint8_t(33)); return 0; });
    engine::GameObject* flag = h.In(a, [&] { return a.net->InstantiateRoomObject("NetFlag", {}, {}); });
    int32_t flagId = flag->GetComponent<NetworkView>()->ViewId();
    // Lets everything reach the server before Late joins; otherwise it might arrive live and the
    // replay would not be tested.
    h.Run(0.2f);

    Peer2& late = h.AddInRoom("Late", "R");
    ASSERT_TRUE(h.RunUntil([&] { return late.net->FindView(id) && late.net->FindView(flagId); }));
    // A new NetTestPlayer starts at 70, so 33 shows that the buffered call was replayed, and on an
    // object that already existed.
    EXPECT_EQ(FindPlayer(late, id)->hp, 33);
    EXPECT_EQ(late.net->FindView(id)->instantiationData(), ValueArray{Value(uint8_t(2))});

    h.In(b, [&] { return b.net->LeaveRoom(); });
    // B's object must go from both remaining worlds, not just from the newest member's.
    ASSERT_TRUE(h.RunUntil([&] { return !late.net->FindView(id) && !a.net->FindView(id); }));
    EXPECT_NE(late.net->FindView(flagId), nullptr);  // a room object stays
    // B's own copy of everything went when it left.
    EXPECT_EQ(b.net->FindView(id), nullptr);
}

// The handler notes which world is current while the event runs; it must be A's own, so that game
// code in a handler acts on the right world.
TEST(Network, EventsArriveInTheWorldsReceivePhase) {
    WorldsHarness h;
    Peer2& a = h.AddWorld("A");
    engine::World* seenIn = nullptr;
    bool joined = false, created = false;
    a.net->createdRoom.Subscribe([&] { created = true; });
    a.net->joinedRoom.Subscribe([&] {
        seenIn = engine::World::Current();
        joined = true;
    });
    // The steps are chained through events: connecting leads to CreateRoom, which leads to
    // joinedRoom. All three are subscribed before the connect, so none can be missed.
    a.net->connectedToMaster.Subscribe([&] { a.net->CreateRoom("R", RoomOptions{}); });
    ASSERT_TRUE(a.net->ConnectUsingSettings("1"));
    ASSERT_TRUE(h.RunUntil([&] { return joined; }));
    // Both flags are read once joinedRoom was seen, so createdRoom must not come later than that.
    EXPECT_TRUE(created);
    EXPECT_EQ(seenIn, a.world.get());
    EXPECT_TRUE(a.net->isMasterClient());
    EXPECT_GT(a.net->time(), 0.0);
}

TEST(Network, OfflineModeIsALocalRoomWithTheSameOperations) {
    WorldsHarness h;
    Peer2& a = h.AddWorld("Solo");
    // No ConnectUsingSettings follows: offline mode reaches ConnectedToMaster by itself, and from
    // there the calls are the same as online.
    ASSERT_TRUE(a.net->SetOfflineMode(true));
    ASSERT_TRUE(h.RunUntil([&] { return a.net->connectionState() == ClientState::ConnectedToMaster; }));
    a.net->CreateRoom("Offline", RoomOptions{});
    ASSERT_TRUE(h.RunUntil([&] { return a.net->inRoom(); }));
    EXPECT_TRUE(a.net->isMasterClient());
    engine::GameObject* o = h.In(a, [&] { return a.net->Instantiate("NetSoldier", {}, {}); });
    ASSERT_NE(o, nullptr);
    h.In(a, [&] { o->GetComponent<NetworkView>()->RPC("Ping", RpcTarget::All); return 0; });
    // No step has run since the call, so Ping was handled within RPC itself.
    EXPECT_EQ(o->GetComponent<NetTestPlayer>()->calls, std::vector<std::string>{Call("Ping", a.net->localActor())});
    h.Run(0.5f);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(a.log.empty()) << a.log.front();
}

TEST(Network, BufferedCallsOnSceneViewsWaitForTheSceneToLoad) {
    WorldsHarness h;
    Peer2& a = h.AddInRoom("A", "R");
    // The scene must be loaded before the call, since view 1 comes from it and not from an
    // instantiate.
    h.In(a, [&] { return a.world->LoadSceneNow("NetArena"); });
    h.In(a, [&] { a.net->FindView(1)->RPC("Ping", RpcTarget::AllBuffered); return 0; });
    h.Run(0.1f);
    // Added without a room, unlike the others, so that the joinedRoom handler is in place before B
    // joins.
    Peer2& b = h.AddWorld("B");
    // B starts loading only after it has joined, so the buffered Ping can arrive while view 1 does
    // not exist yet.
    b.net->joinedRoom.Subscribe([&] { b.net->LoadLevel("NetArena"); });
    b.net->ConnectUsingSettings("1");
    ASSERT_TRUE(h.RunUntil([&] { return b.net->connectionState() == ClientState::ConnectedToMaster; }));
    b.net->JoinRoom("R");
    // The view is looked up first, because FindPlayer gives null until the scene is there.
    ASSERT_TRUE(h.RunUntil([&] { return b.net->FindView(1) && !FindPlayer(b, 1)->calls.empty(); }));
    EXPECT_EQ(FindPlayer(b, 1)->calls, std::vector<std::string>{Call("Ping", a.net->localActor())});
    // The early call was kept and run later, not counted as refused, and the single entry above
    // shows that it ran once.
    EXPECT_EQ(b.net->refusedCalls(), 0u);
}

TEST(Network, TheConnectionOutlivesAShortPauseButNotTheKeepAlive) {
    WorldsHarness h;
    Peer2& a = h.AddInRoom("A", "R");
    a.net->SetKeepAliveInBackground(38);
    // Pause and resume follow each other directly, so the time in the background is far below the
    // limit and the room is kept.
    a.net->OnApplicationPause(true);
    a.net->OnApplicationPause(false);
    h.Run(0.5f);
    EXPECT_TRUE(a.net->inRoom());

    DisconnectCause cause = DisconnectCause::None;
    // Subscribed only after the first pause has been survived; cause stays None until a disconnect
    // is reported.
    a.net->disconnected.Subscribe([&](DisconnectCause c) { cause = c; });
    a.net->SetKeepAliveInBackground(0);  // the background lasts longer than we keep the line up
    a.net->OnApplicationPause(true);
    a.net->OnApplicationPause(false);
    ASSERT_TRUE(h.RunUntil([&] { return a.net->connectionState() == ClientState::Disconnected; }));
    // The cause tells this from an ordinary loss of the connection.
    EXPECT_EQ(cause, DisconnectCause::BackgroundTimeout);
}

namespace {
// What a hostile client can send past its own checks: an instantiate straight to the session.
bool SendRawInstantiate(Peer2& p, const std::string& templateName, int slot) {
    Instantiate m;
    // Slots lie 100 ids apart, so slot 1 uses offsets 101 and 102 and slot 2 uses 201 and 202,
    // away from the low offsets the client deals out itself. Two ids are sent because a soldier
    // has a root view and a child view.
    const int32_t first = p.net->localActor() * kViewsPerActor + 100 * slot + 1;
    m.viewIds = {first, first + 1};
    m.templateName = templateName;
    return p.net->session().SendInstantiate(m);
}
}  // namespace

// B sends each instantiate straight to the session, past its own client's checks, so the decision
// tested is the one the receiving master makes.
TEST(Network, OnlyNetworkTemplatesByTheirAllowedCreatorsAreBuilt) {
    struct Case {
        const char* what;
        const char* templateName;
        bool built;
    };
    const Case cases[] = {
        {"a network template of any player", "NetSoldier", true},
        {"a template that is not a network template", "NetCrate", false},
        {"a master-only template from a non-master", "NetFlag", false},
    };
    int slot = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New worlds for each case, so that the count of refused instantiates starts at zero.
        WorldsHarness h;
        Peer2& master = h.AddInRoom("A", "R");
        Peer2& b = h.AddInRoom("B", "R");
        // On the master NetCrate is an ordinary template: it exists, but is not for the network.
        h.In(master, [] {
            // Clear drops every entry, so the two templates that should stay networked are
            // registered again and NetCrate is left out.
            NetworkTemplates::Clear();
            NetworkTemplates::Register("NetSoldier", {NetworkCreator::AnyPlayer, 1, ""});
            NetworkTemplates::Register("NetFlag", {NetworkCreator::Master, 1, ""});
            return 0;
        });
        // Must match the id computed in SendRawInstantiate, or the check below would look for the
        // wrong view.
        const int32_t root = b.net->localActor() * kViewsPerActor + 100 * slot + 1;
        ASSERT_TRUE(h.In(b, [&] { return SendRawInstantiate(b, c.templateName, slot); }));
        h.Run(0.3f);
        EXPECT_EQ(master.net->FindView(root) != nullptr, c.built);
        // Each case sends one object, so a refusal counts exactly one and a build none.
        EXPECT_EQ(master.net->refusedInstantiates(), c.built ? 0u : 1u);
        if (!c.built) {
            EXPECT_TRUE(master.Logged("\"" + std::string(c.templateName) + "\" from actor " +
                                      std::to_string(b.net->localActor()) + " refused"));
        }
        ++slot;
    }
}

// The second value in the registration is the budget, here two live objects for each player. It is
// tested both on a receiver, for B's objects, and in the creator's own client, for A's.
TEST(Network, APeerOverItsBudgetOfLiveObjectsIsRefusedUntilOneGoes) {
    WorldsHarness h;
    Peer2& a = h.AddInRoom("A", "R");
    Peer2& b = h.AddInRoom("B", "R");
    for (Peer2* p : {&a, &b})
        h.In(*p, [] { NetworkTemplates::Register("NetSoldier", {NetworkCreator::AnyPlayer, 2, "soldier"}); return 0; });
    // Three from a hostile B: two are built on A, the third is not.
    for (int slot = 1; slot <= 3; ++slot) h.In(b, [&] { return SendRawInstantiate(b, "NetSoldier", slot); });
    h.Run(0.3f);
    // The same id formula as in SendRawInstantiate, seen from A: true when A built B's object of
    // that slot.
    auto built = [&](int slot) { return a.net->FindView(b.net->localActor() * kViewsPerActor + 100 * slot + 1) != nullptr; };
    EXPECT_TRUE(built(1));
    EXPECT_TRUE(built(2));
    EXPECT_FALSE(built(3));
    EXPECT_TRUE(a.Logged("over the budget of 2"));
    // A's budget is its own: B's objects do not count against it. The honest client refuses
    // itself over budget, before sending, and may create again once one of its objects went.
    engine::GameObject* first = h.In(a, [&] { return a.net->Instantiate("NetSoldier", {}, {}); });
    ASSERT_NE(first, nullptr);
    ASSERT_NE(h.In(a, [&] { return a.net->Instantiate("NetSoldier", {}, {}); }), nullptr);
    // A's third object while two are alive: Instantiate gives null and the refusal is logged.
    EXPECT_EQ(h.In(a, [&] { return a.net->Instantiate("NetSoldier", {}, {}); }), nullptr);
    EXPECT_TRUE(a.Logged("NetSoldier refused: over the budget"));
    h.In(a, [&] { return a.net->Destroy(first); });
    // The worlds step once between the destroy and the next create; by then the place in the
    // budget must be free.
    h.Step();
    EXPECT_NE(h.In(a, [&] { return a.net->Instantiate("NetSoldier", {}, {}); }), nullptr);
}

// Room objects are tried three ways: by the master with a player's template, by a non-master
// through the raw session, and by a non-master through its own client. None may give an object.
TEST(Network, ARoomObjectOfAPlayersTemplateOrFromANonMasterBuildsNothing) {
    WorldsHarness h;
    Peer2& a = h.AddInRoom("A", "R");
    Peer2& b = h.AddInRoom("B", "R");
    // The master itself cannot make a player's character a room object.
    EXPECT_EQ(h.In(a, [&] { return a.net->InstantiateRoomObject("NetSoldier", {}, {}); }), nullptr);
    // A non-master's room object is refused (by the server, and by the client before it).
    Instantiate m;
    // An id from the range of room objects, so the message looks like a proper one except for its
    // sender.
    m.viewIds = {kFirstRoomObjectView + 7};
    m.templateName = "NetFlag";
    m.roomObject = true;
    h.In(b, [&] { return b.net->session().SendInstantiate(m); });
    h.Run(0.3f);
    EXPECT_EQ(a.net->FindView(kFirstRoomObjectView + 7), nullptr);
    EXPECT_EQ(h.In(b, [&] { return b.net->InstantiateRoomObject("NetFlag", {}, {}); }), nullptr);
}

// NetPair carries two counters, so a value read into the wrong one shows at once.
TEST(Network, AStreamSaysWhichPartWroteWhatAndAMismatchIsDroppedNotMisread) {
    WorldsHarness h;
    Peer2& a = h.AddInRoom("A", "R");
    Peer2& b = h.AddInRoom("B", "R");
    engine::GameObject* o = h.In(a, [&] { return a.net->Instantiate("NetPair", {}, {}); });
    int32_t id = o->GetComponent<NetworkView>()->ViewId();
    ASSERT_TRUE(h.RunUntil([&] { return b.net->FindView(id); }));
    auto mine = o->GetComponents<NetTestCounter>();
    auto copies = b.net->FindView(id)->gameObject()->GetComponents<NetTestCounter>();
    ASSERT_EQ(mine.size(), 2u);
    ASSERT_EQ(copies.size(), 2u);

    // The first part is off at its owner: the second's value still reaches the second.
    mine[0]->value = 7;
    mine[0]->SetEnabled(false);
    mine[1]->value = 42;
    h.Run(0.2f);  // a stream written before the part went off may still be on its way
    // Baselines for both parts: from here the first must stand still while the second goes on.
    const int offReads = copies[0]->reads, onReads = copies[1]->reads;
    h.Run(0.5f);
    EXPECT_EQ(copies[0]->reads, offReads);
    // If values were matched just by the order they arrive in, 42 would have landed in the first
    // part instead.
    EXPECT_EQ(copies[1]->received, 42);
    // At 8 a second about 4 streams fall in the half second; 3 allows for one under way.
    EXPECT_GE(copies[1]->reads - onReads, 3);

    // A copy with a part more than its owner's cannot know whose values are whose.
    h.In(b, [&] { return b.net->FindView(id)->gameObject()->AddComponent<NetTestCounter>(); });
    // Set after B's copy got its third part, so every stream carrying 43 meets the mismatch and
    // the old 42 must stay.
    mine[1]->value = 43;
    h.Run(0.5f);
    EXPECT_EQ(copies[1]->received, 42);
    // Whole streams are refused, each one counted, rather than the parts that might still fit.
    EXPECT_GE(b.net->refusedStreams(), 3u);
    int logged = 0;
    // Each matching line adds 1. The log speaks of 2 parts although the owner's first one is off,
    // so a disabled part still counts.
    for (const auto& line : b.log) logged += line.find("has 2 parts, the view here 3") != std::string::npos;
    // At least three streams were refused but only one line was logged, so a lasting mismatch does
    // not flood the log.
    EXPECT_EQ(logged, 1);
}
