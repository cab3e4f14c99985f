// Tweens stepped frame by frame with a simulated clock.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/tween/Tween.h"

namespace {

using namespace engine;

// A current world with one target object. The panel is declared last because creating it needs the
// scope already in place. Frames steps 0.1 s at a time unless told otherwise, so a duration
// divided by 0.1 gives the number of frames.
struct TweenWorld {
    World world;
    WorldScope scope{world};
    GameObject* panel = GameObject::Create("Panel");
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
};

TEST(TweenTest, CompletesOnTheFrameItsDurationEnds) {
    TweenWorld w;
    int done = 0;
    Tween::Move(w.panel->transform(), {10, 0, 0}, 0.5f).OnComplete([&] { ++done; });
    w.Frames(4);
    EXPECT_EQ(done, 0);
    EXPECT_NEAR(w.panel->transform()->position().x, 8, 1e-4f);  // linear: 0.4 of 0.5 s
    w.Frames(1);
    EXPECT_EQ(done, 1);
    // The end value is set exactly, with no rounding left over from adding up five steps.
    EXPECT_FLOAT_EQ(w.panel->transform()->position().x, 10);
    // Further frames must neither call the callback again nor keep the finished tween in the
    // active list.
    w.Frames(3);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST(TweenTest, DelayEaseAndCustomValue) {
    TweenWorld w;
    std::vector<float> seen;
    // The delay takes two frames, and the second of them already delivers the start value. Four
    // more frames cover the 0.4 s, giving squared progress of 0.0625, 0.25, 0.5625 and 1, so five
    // values in all.
    Tween::Value(w.panel, 0.0f, 1.0f, 0.4f, [&](float v) { seen.push_back(v); })
        .SetDelay(0.2f)
        .SetEase(Ease::InQuad);
    w.Frames(1);
    EXPECT_TRUE(seen.empty());  // still waiting
    w.Frames(1);
    ASSERT_EQ(seen.size(), 1u);  // the delay ran out: the start value
    EXPECT_NEAR(seen[0], 0.0f, 1e-5f);
    w.Frames(4);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_NEAR(seen[1], 0.0625f, 1e-5f);  // (0.1 / 0.4)^2
    EXPECT_NEAR(seen[2], 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(seen[4], 1.0f);
}

TEST(TweenTest, FadeStartsFromTheValueWhenItStarts) {
    TweenWorld w;
    float alpha = 1;
    // The getter is read when the delay runs out and not at this call. The fade therefore starts
    // from 0.5, and half of its 0.2 s brings it to 0.25.
    Tween::Fade(w.panel, [&] { return alpha; }, [&](float a) { alpha = a; }, 0, 0.2f).SetDelay(0.1f);
    alpha = 0.5f;  // changed before the tween starts
    w.Frames(2);
    EXPECT_NEAR(alpha, 0.25f, 1e-5f);
    w.Frames(1);
    EXPECT_FLOAT_EQ(alpha, 0);
}

TEST(TweenTest, KillByTargetWithAndWithoutCompleting) {
    TweenWorld w;
    int done = 0;
    GameObject* other = GameObject::Create("Other");
    Tween::Scale(w.panel->transform(), {2, 2, 2}, 1).OnComplete([&] { ++done; });
    Tween::MoveLocal(w.panel->transform(), {0, 5, 0}, 1).OnComplete([&] { ++done; });
    // A tween on another target, which must survive the Kill by target below.
    TweenHandle keep = Tween::Move(other->transform(), {1, 1, 1}, 1);
    w.Frames(2);
    EXPECT_EQ(Tween::Kill(w.panel->transform()), 2);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(keep.IsActive());
    // A plain Kill leaves the value where the last frame put it, neither returned to the start nor
    // moved to the end.
    const Vector3 scaleAtKill = w.panel->transform()->localScale();
    w.Frames(20);
    EXPECT_EQ(w.panel->transform()->localScale(), scaleAtKill);

    Tween::Scale(w.panel->transform(), {3, 3, 3}, 1).OnComplete([&] { ++done; });
    // With `true` the tween jumps to its end value and runs its callback inside this call; no
    // frame is stepped before the checks. `done` becomes 1 because the two killed earlier did not
    // report.
    EXPECT_EQ(Tween::Kill(w.panel->transform(), true), 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(w.panel->transform()->localScale(), Vector3(3, 3, 3));
}

TEST(TweenTest, TweenEndsQuietlyWithItsTarget) {
    TweenWorld w;
    int done = 0;
    Tween::Move(w.panel->transform(), {1, 0, 0}, 0.3f).OnComplete([&] { ++done; });
    w.Frames(1);
    // The target goes away mid-tween. The tween has to drop out without writing to the dead
    // transform and without reporting a completion that did not happen.
    Destroy(w.panel);
    w.Frames(10);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST(TweenTest, CallbackMayStartTheNextTween) {
    TweenWorld w;
    int second = 0;
    // A tween is added while the finished one is being handled, so the update must cope with its
    // list growing. The new tween gets no time from the frame that created it: `second` is still 0
    // after one frame and 1 after the next.
    Tween::MoveLocal(w.panel->transform(), {1, 0, 0}, 0.1f).OnComplete([&] {
        Tween::MoveLocal(w.panel->transform(), {2, 0, 0}, 0.1f).OnComplete([&] { ++second; });
    });
    w.Frames(1);
    EXPECT_EQ(second, 0);
    w.Frames(1);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(w.panel->transform()->localPosition().x, 2);
}

}  // namespace
