// The smoothing of simple networked objects on two peers: what SyncMove sends and how its
// copies ease and freeze, how SmoothMove shows buffered poses 0.2 s late, and the local spin.
#include <gtest/gtest.h>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "game/movesync/RotateObjectSync.h"
#include "game/movesync/SmoothMove.h"
#include "game/movesync/SyncMove.h"
#include "netservice/client/NetworkView.h"

using namespace game;
using engine::Quaternion;
using engine::Vector3;
using gametest::GamePeer;
using gametest::GameWorlds;

namespace {

// A power of two, so the step is exact in floating point and 64 of them make exactly one second.
constexpr float kStep = 1.0f / 64;

// Puts two peers in one room, Ann first. The world holder is declared before the peer references
// because they are initialised from it.
struct MovingPeers : ::testing::Test {
    GameWorlds w;
    GamePeer& a = w.AddBarePeer("Ann");  // the master client: scene views are hers
    GamePeer& b = w.AddBarePeer("Bob");
    void SetUp() override {
        for (GamePeer* p : {&a, &b}) w.EnterMatch(*p, "M", MapID::Farm, GameMode::PvP);
    }
    // The same scene object on a peer, as a map would hold it.
    template <class C>
    C* Place(GamePeer& p, int viewId, Vector3 at, Quaternion rot, const std::function<void(C*)>& configure = {}) {
        // The object stays inactive while its view id, settings and pose are filled in, so the
        // component wakes with all of them in place. Adding it to an active object would start it
        // before its id was set.
        return w.In(p, [&] {
            engine::GameObject* o = engine::GameObject::Create("Pet");
            o->SetActive(false);
            o->AddComponent<netservice::NetworkView>()->viewID = viewId;
            C* c = o->AddComponent<C>();
            if (configure) configure(c);
            o->transform()->SetPosition(at);
            o->transform()->SetRotation(rot);
            o->SetActive(true);
            return c;
        });
    }
    static netservice::ValueArray Written(SyncMove* s) {
        // Moves the last send back before time zero so that a recent one does not hold back this
        // write, then serialises into a local stream without using the network.
        s->lastSendTime = -1;
        netservice::Stream out(true);
        s->OnSerializeNetworkView(out, {});
        return out.Values();
    }
};

// The four values are the three coordinates and the yaw. Ann's pitch of 10 and roll of 20 stay
// behind, so Bob's copy must still show its own 5 and 7.
TEST_F(MovingPeers, SyncMoveWithPitchAndRollOffSendsFourValuesAndTheCopyKeepsItsOwn) {
    auto noPitchRoll = [](SyncMove* s) { s->syncRotX = s->syncRotZ = false; };
    SyncMove* mine = Place<SyncMove>(a, 9, {1, 2, 3}, Quaternion::Euler(10, 40.05f, 20), noPitchRoll);
    SyncMove* copy = Place<SyncMove>(b, 9, {0, 0, 0}, Quaternion::Euler(5, 0, 7), noPitchRoll);
    ASSERT_EQ(w.In(a, [&] { return Written(mine); }).size(), 4u);
    w.Run(3.0f);
    const Vector3 p = copy->transform()->position(), e = copy->transform()->eulerAngles();
    EXPECT_NEAR(p.x, 1, 0.02f);
    EXPECT_NEAR(p.y, 2, 0.02f);
    EXPECT_NEAR(p.z, 3, 0.02f);
    EXPECT_NEAR(e.x, 5, 0.1f);
    EXPECT_NEAR(e.y, 40, 0.1f);
    EXPECT_NEAR(e.z, 7, 0.1f);
}

// Each coordinate is divided by 0.02 and cut towards zero into 16 bits: -1.011 gives -50.55 and so
// -50, and 0.05 gives 2.5 and so 2. 700 is beyond the range and is held at 32767, which reads back
// as 655.34.
TEST_F(MovingPeers, SyncMoveSendsTwoCentimetreStepsUpTo655Metres) {
    SyncMove* mine = Place<SyncMove>(a, 9, {700, -1.011f, 0.05f}, Quaternion::identity());
    SyncMove* copy = Place<SyncMove>(b, 9, {}, Quaternion::identity());
    const netservice::ValueArray v = w.In(a, [&] { return Written(mine); });
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(*v[0].Get<std::int16_t>(), 32767);
    EXPECT_EQ(*v[1].Get<std::int16_t>(), -50);
    EXPECT_EQ(*v[2].Get<std::int16_t>(), 2);
    w.Run(0.5f);
    // The received target is checked and not the visible position, which may still be easing
    // towards it.
    EXPECT_NEAR(copy->correctPlayerPos.x, 655.34f, 1e-3f);
    EXPECT_NEAR(copy->correctPlayerPos.y, -1.0f, 1e-4f);
}

TEST_F(MovingPeers, ASyncMoveCopyEasesForOnePointThreeSecondsAfterTheLastStateThenFreezes) {
    // Slow easing keeps the copy well short of its target when the limit strikes, so a freeze
    // cannot be mistaken for an arrival.
    auto slow = [](SyncMove* s) { s->SmoothingDelay = 0.5f; };
    SyncMove* mine = Place<SyncMove>(a, 9, {0, 0, 0}, Quaternion::identity(), slow);
    SyncMove* copy = Place<SyncMove>(b, 9, {0, 0, 0}, Quaternion::identity(), slow);
    w.Run(0.5f);
    w.In(a, [&] { mine->transform()->SetPosition({100, 0, 0}); });
    // The next state goes out; then the owner falls silent.
    ASSERT_TRUE(w.RunUntil([&] { return copy->correctPlayerPos.x > 99; }, 1.0f));
    w.In(a, [&] { mine->SetEnabled(false); });
    // Taken from the copy's own clock, as is copyTime, so both sides of the subtraction are in
    // Bob's time. The readings at 1.2 and 1.5 seconds lie on either side of the limit.
    const float heard = copy->lastActTime;
    auto copyTime = [&] { return w.In(b, [] { return engine::Time::time(); }); };
    while (copyTime() - heard < 1.2f) w.Step(kStep);
    const float before = copy->transform()->position().x;
    EXPECT_GT(before, 30.0f);  // still on its way
    while (copyTime() - heard < 1.5f) w.Step(kStep);
    const float frozen = copy->transform()->position().x;
    EXPECT_GT(frozen, before);
    EXPECT_LT(frozen, 60.0f);
    w.Run(2.0f);
    // Exact equality is meant: a frozen copy may not creep at all, though its target is still far
    // off.
    EXPECT_EQ(copy->transform()->position().x, frozen);
}

TEST_F(MovingPeers, ASmoothMoveCopyShowsTheOlderOfTwoFreshPosesUntilTheRenderTimePassesIt) {
    SmoothMove* copy = w.In(b, [&] {
        engine::GameObject* o = engine::GameObject::Create("Car");
        o->AddComponent<netservice::NetworkView>()->viewID = 12;
        return o->AddComponent<SmoothMove>();
    });
    ASSERT_FALSE(w.In(b, [&] { return copy->networkView->isMine(); }));
    // Drops whatever was buffered at creation, leaving just the two poses added below to choose
    // from.
    copy->BufferedPositions.clear();
    w.In(b, [&] { copy->AddStreamPack({1, 0, 0}, Quaternion::identity()); });
    // Read with no step since the pose was added, so it matches the time the pose was buffered
    // under.
    const double t1 = b.net->time();
    w.Step(kStep);
    w.In(b, [&] { copy->AddStreamPack({2, 0, 0}, Quaternion::Euler(0, 90, 0)); });
    const double t2 = b.net->time();
    bool moved = false;
    // Running 0.3 s past the second pose takes the render time, 0.2 s behind, beyond both poses.
    while (b.net->time() < t2 + 0.3) {
        w.Step(kStep);
        const float x = copy->transform()->position().x;
        // Before the render time reaches the first pose the copy must sit exactly on it, without
        // guessing backwards; afterwards it may move on, but never beyond the second pose at 2.
        if (b.net->time() - 0.2 <= t1) EXPECT_EQ(x, 1.0f) << b.net->time() - t1;
        else moved = moved || x > 1.0f;
        EXPECT_LE(x, 2.0f);
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(copy->transform()->position().x, 2.0f);
    EXPECT_NEAR(copy->transform()->eulerAngles().y, 90, 0.01f);

    // Two poses of one moment: the newer is shown, nothing divides by their empty span.
    w.In(b, [&] {
        // No step separates the two calls, so both poses get the same network time.
        copy->AddStreamPack({5, 0, 0}, Quaternion::identity());
        copy->AddStreamPack({6, 0, 0}, Quaternion::identity());
    });
    w.Run(0.3f);
    EXPECT_EQ(copy->transform()->position().x, 6.0f);
    EXPECT_EQ(copy->first.pos.x, 0.0f);  // the pose it was created with, long gone from the buffer
}

TEST(MoveSync, WithoutANetworkViewSyncMoveSwitchesOffAndTheSpinNeedsNone) {
    gametest::TempProfile profile;
    auto world = gametest::MakeLocalWorld(profile.path);
    engine::WorldScope scope(*world);
    engine::GameObject* o = engine::GameObject::Create("Windmill");
    SyncMove* sync = o->AddComponent<SyncMove>();
    RotateObjectSync* spin = o->AddComponent<RotateObjectSync>();
    // The object is active and has no view when the component is added, so it has to switch itself
    // off at once, before any step.
    EXPECT_FALSE(sync->enabled());
    for (int i = 0; i < 64; ++i) world->Step(kStep);
    // One second at the default speed turns it 30 degrees.
    EXPECT_NEAR(o->transform()->eulerAngles().y, 30, 0.01f);
    spin->speed = -90;
    for (int i = 0; i < 32; ++i) world->Step(kStep);
    // Half a second at -90 degrees a second takes 45 from 30, and the resulting -15 reads back as
    // 345.
    EXPECT_NEAR(o->transform()->eulerAngles().y, 345, 0.01f);
}

}  // namespace
