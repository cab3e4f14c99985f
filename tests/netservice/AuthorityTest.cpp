// Who may do what in a room, checked against the real server: each (sender role, operation)
// pair is tried on a fresh room and its effect looked for on the other members.
#include <gtest/gtest.h>

#include "ServiceHarness.h"

using namespace nettest;

namespace {

// The order matters: RoleName indexes its array by it, and the authority table lists its columns
// the same way, so a role added or moved here has to be changed there too.
enum class Role { Owner, OtherMember, Master, NonMember };
// OpName indexes its array by this order. An operation also needs a case in both Attempt and
// TookEffect: without them nothing is sent and TookEffect falls through to false, which reads as a
// correct refusal.
enum class Op { Stream, Destroy, TransferOwnership, RoomProperty, CloseRoom, RemovePlayer, RoomObjectStream };

const char* RoleName(Role r) {
    static const char* n[] = {"owner", "other member", "master", "non-member"};
    return n[int(r)];
}
const char* OpName(Op o) {
    static const char* n[] = {"stream", "destroy", "ownership transfer", "room property", "close room",
                              "remove player", "room-object stream"};
    return n[int(o)];
}

// Master M creates room R, owner O holds view V, X is another member; N sits in a room of its own.
struct Scene {
    // Holds the server and the peers; the pointers below refer to peers it hands out and are good
    // only while it lives.
    ServiceHarness h;
    Peer* m;
    Peer* o;
    Peer* x;
    Peer* n;
    int32_t view = 0;
    int32_t roomObject = 0;

    // Join order fixes the actor numbers in R: M is 1, O is 2, X is 3.
    Scene() {
        m = &h.Connect("M");
        o = &h.Connect("O");
        x = &h.Connect("X");
        n = &h.Connect("N");
        h.Create(*m, "R");
        h.Join(*o, "R");
        h.Join(*x, "R");
        h.Create(*n, "Elsewhere");
        view = o->session->AllocateViewIds(1, false).front();
        o->session->SendInstantiate(Instantiate{{view}, "Car", {}, {}, 0, {}, false});
        // M makes the room object, with the flag set to true in both calls, where O's own view has
        // false.
        roomObject = m->session->AllocateViewIds(1, true).front();
        m->session->SendInstantiate(Instantiate{{roomObject}, "Flag", {}, {}, 0, {}, true});
        // Lets the joins and both objects reach everyone; the events are then cleared, so whatever
        // is found later comes from the attempt alone.
        h.Run(50);
        for (Peer* p : {m, o, x, n}) p->ClearEvents();
    }
    Peer& Sender(Role r) { return r == Role::Owner ? *o : r == Role::OtherMember ? *x : r == Role::Master ? *m : *n; }
    // Someone in R other than the sender, to watch relays.
    Peer& Watcher(Role r) { return r == Role::OtherMember ? *o : *x; }

    void Attempt(Role role, Op op) {
        ClientSession& s = *Sender(role).session;
        switch (op) {
        case Op::Stream: s.SendStream(view, {1}, {Value(int16_t(1))}); break;
        case Op::Destroy: s.SendDestroy(view); break;
        case Op::TransferOwnership: s.TransferOwnership(view, x->session->LocalActor() == s.LocalActor() ? o->session->LocalActor() : x->session->LocalActor()); break;
        case Op::RoomProperty: s.SetRoomProperties({{"k", Value(1)}}); break;
        case Op::CloseRoom: s.SetRoomSettings(kRoomOpen, 0, false, true); break;
        // The target is X, or O when X itself is the sender, so nobody tries to remove themselves.
        case Op::RemovePlayer: s.RemovePlayer(role == Role::OtherMember ? o->session->LocalActor() : x->session->LocalActor()); break;
        case Op::RoomObjectStream: s.SendStream(roomObject, {1}, {Value(int16_t(1))}); break;
        }
        // Time for the request to reach the server and its relay or refusal to come back before
        // TookEffect looks.
        h.Run(100);
    }

    // Call it after Attempt with the same role and operation. Most operations are judged by what
    // the watcher received, which covers the relay as well; destroy and removal are read from the
    // server's room.
    bool TookEffect(Role role, Op op) {
        const Room* r = h.server.FindRoom("1", "R");
        Peer& w = Watcher(role);
        switch (op) {
        case Op::Stream:
            for (auto* e : w.All(SessionEventType::Stream)) if (e->viewId == view) return true;
            return false;
        case Op::Destroy: return !r->Views().IsLive(view);
        case Op::TransferOwnership: return w.session->EffectiveOwner(view) != o->session->LocalActor();
        case Op::RoomProperty: return w.session->Room()->Property("k") != nullptr;
        case Op::CloseRoom: return !w.session->Room()->IsOpen();
        // M, O and X make three. The server is asked because the removed player is the watcher
        // itself: X for most senders, O when X sends.
        case Op::RemovePlayer: return r->PlayerCount() != 3;
        case Op::RoomObjectStream:
            for (auto* e : w.All(SessionEventType::Stream)) if (e->viewId == roomObject) return true;
            return false;
        }
        return false;
    }
};

}  // namespace

TEST(Authority, EachRoleMayDoOnlyWhatItsStandingAllows) {
    const Role roles[] = {Role::Owner, Role::OtherMember, Role::Master, Role::NonMember};
    struct Row {
        Op op;
        bool allowed[4];  // owner, other member, master, non-member
    };
    const Row table[] = {
        {Op::Stream,            {true,  false, false, false}},
        {Op::Destroy,           {true,  false, false, false}},
        {Op::TransferOwnership, {true,  false, false, false}},
        {Op::RoomProperty,      {true,  true,  true,  false}},
        {Op::CloseRoom,         {false, false, true,  false}},
        {Op::RemovePlayer,      {false, false, true,  false}},
        {Op::RoomObjectStream,  {false, false, true,  false}},
    };
    for (const Row& row : table) {
        for (int i = 0; i < 4; ++i) {
            // A fresh scene for each of the 28 pairs, so a destroyed view or a closed room cannot
            // colour the next result.
            Scene s;
            s.Attempt(roles[i], row.op);
            EXPECT_EQ(s.TookEffect(roles[i], row.op), row.allowed[i]) << RoleName(roles[i]) << " / " << OpName(row.op);
            // Refused streams are only checked for having no effect. The non-member is left out
            // because its request may be legal in its own room: a property write there succeeds
            // and brings no refusal.
            if (!row.allowed[i] && row.op != Op::Stream && row.op != Op::RoomObjectStream && roles[i] != Role::NonMember)
                EXPECT_GE(s.Sender(roles[i]).Count(SessionEventType::OperationFailed), 1u)
                    << "a refusal says so: " << RoleName(roles[i]) << " / " << OpName(row.op);
        }
    }
}

TEST(Authority, RemovedPlayerIsToldWhyAndIsBackOnTheMaster) {
    Scene s;
    s.Attempt(Role::Master, Op::RemovePlayer);
    const SessionEvent* left = s.x->Last(SessionEventType::LeftRoom);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->leaveReason, LeaveReason::RemovedByMaster);
    EXPECT_EQ(s.x->session->State(), ClientState::ConnectedToMaster);
    // X joined third, hence actor 3.
    EXPECT_EQ(s.o->Last(SessionEventType::PlayerLeft)->actor, 3);
}

// The removed player stays out of that room for its life: on the same connection, under the
// same name on another, by name or at random; the room stays open to everyone else, and
// a member's removal attempt bans nobody.
TEST(Authority, ARemovedPlayerCannotComeBackToThatRoom) {
    Scene s;
    s.Attempt(Role::OtherMember, Op::RemovePlayer);  // X tries to remove O: refused, no ban
    s.Attempt(Role::Master, Op::RemovePlayer);
    auto refusal = [&](Peer& p) {
        p.ClearEvents();
        p.session->JoinRoom("R");
        s.h.Run(100);
        const SessionEvent* failed = p.Last(SessionEventType::JoinRoomFailed);
        return failed ? std::string(ErrorCodeName(failed->code)) + ": " + failed->message : std::string("joined");
    };
    EXPECT_EQ(refusal(*s.x), "not allowed: removed from this room by its master");
    EXPECT_EQ(refusal(s.h.Connect("X")), "not allowed: removed from this room by its master");
    EXPECT_EQ(refusal(s.h.Connect("Y")), "joined");
    s.x->ClearEvents();
    s.x->session->JoinRandomRoom({}, 0);
    s.h.Run(100);
    // A random join may take him to another room, never to R.
    EXPECT_TRUE(!s.x->session->InRoom() || s.x->session->Room()->name != "R");
    EXPECT_EQ(s.h.server.FindRoom("1", "R")->PlayerCount(), 3u);  // M, O and Y
}

TEST(Authority, CallsCarryTheSenderTheServerSaw) {
    Scene s;
    // X does not own this view, yet its call is relayed; the receiver must see X's actor number as
    // the sender.
    s.x->session->SendRpc(s.view, "DamageRPC", RpcTarget::Others, {Value(uint8_t(10)), Value(int32_t(0))});
    s.h.Run(50);
    const SessionEvent* got = s.o->Last(SessionEventType::Rpc);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->rpc.sender, s.x->session->LocalActor());
    // The master-only target reaches the master alone.
    s.o->session->SendRpc(s.view, "ToMaster", RpcTarget::MasterClient, {});
    s.h.Run(50);
    // M also got DamageRPC as one of the others, so this relies on Last returning the newer call.
    EXPECT_EQ(s.m->Last(SessionEventType::Rpc)->rpc.method, "ToMaster");
    // No call at all for X: Others leaves out the sender's own DamageRPC, and ToMaster went past
    // it.
    EXPECT_EQ(s.x->Last(SessionEventType::Rpc), nullptr);
}
