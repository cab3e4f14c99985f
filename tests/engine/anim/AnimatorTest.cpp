// Animator graphs and clips stepped frame by frame: events, transitions, Play by name.
#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include "engine/anim/AnimAssets.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

using namespace engine;
using testsupport::TempFolder;

// Receives clip events and state hooks by method name, as game components do.
class EventLog final : public Behaviour {
    // The tests read these members after stepping the world: the counters show how often a clip
    // event fired, hooks keeps the order of state entries and exits, and lastInt holds the
    // argument of the latest Step.
    ENGINE_COMPONENT(EventLog, Behaviour)
    int shots = 0;
    int cycles = 0;
    std::vector<std::string> hooks;
    int lastInt = 0;
    void ShootEvent() { ++shots; }
    void ShootCycleEnded() { ++cycles; }
    void Hook(const std::string& s) { hooks.push_back(s); }
    void Step(int i) { lastInt = i; }
};
// These names must match the "function" strings in the clips and the graph below, because the
// calls are looked up by name.
ENGINE_REGISTER(EventLog) {
    t.Method("ShootEvent", &EventLog::ShootEvent);
    t.Method("ShootCycleEnded", &EventLog::ShootCycleEnded);
    t.Method("Hook", &EventLog::Hook);
    t.Method("Step", &EventLog::Step);
}

// The arm turns evenly from 0 to 90 degrees, so its angle tells the clip time. The second event
// lies exactly on the loop boundary, where it could easily be missed or fired twice.
const char* kAttack = R"({"length": 1.0, "loop": true,
  "curves": [{"path": "Body/Arm", "property": "localEulerAngles",
              "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 0, 90]}]}],
  "events": [{"time": 0.3, "function": "ShootEvent"}, {"time": 1.0, "function": "ShootCycleEnded"}]})";
// The length of 2 s matters to the Jumping state: its exit time of 0.5 is a fraction of the clip,
// so it falls at 1 s.
const char* kIdle = R"({"length": 2.0, "loop": true,
  "curves": [{"path": "Body/Arm", "property": "localPosition", "keys": [{"t": 0, "v": [0, 1, 0]}]}]})";
// Holds the body at z = -1 against the +1 of the run clip, so a blend of the two can be read from
// one coordinate.
const char* kBack = R"({"length": 1.0, "loop": true,
  "curves": [{"path": "Body", "property": "localPosition", "keys": [{"t": 0, "v": [0, 0, -1]}]}]})";
// The empty path is the animated object itself; its curve travels 2 units in each 0.5 s loop and
// feeds the root motion test.
const char* kRun = R"({"length": 0.5, "loop": true,
  "curves": [{"path": "Body", "property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 1]}]},
             {"path": "", "property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.5, "v": [0, 0, 2]}]}]})";
// Does not loop, and its event sits exactly at the end, the last moment at which it can fire.
const char* kDeath = R"({"length": 0.5, "loop": false, "events": [{"time": 0.5, "function": "Step", "int": 7}]})";

// The order of the layers gives the indices used in the tests: Movement 0, TopMovement 1, Death 2.
// Attack leaves for Idle whenever IsAttack is false, so a test that plays Attack directly must set
// the bool as well. "Death" names both a layer and a state, which the lookup by bare name relies
// on.
const char* kGraph = R"({
  "parameters": [{"name": "Speed_f", "type": "float", "default": 0.5}, {"name": "IsAttack", "type": "bool"},
                 {"name": "Death_b", "type": "bool"}, {"name": "Jump", "type": "trigger"}],
  "layers": [
    {"name": "Movement", "defaultState": "Move", "states": [
        {"name": "Move", "blendTree": {"parameter": "Speed_f", "motions": [
            {"threshold": 0, "clip": "anim/back.json"}, {"threshold": 1, "clip": "anim/run.json"}]}},
        {"name": "Jumping", "clip": "anim/idle.json"}],
     "transitions": [{"from": "Any", "to": "Jumping", "conditions": [{"parameter": "Jump", "mode": "If"}]},
                     {"from": "Jumping", "to": "Move", "hasExitTime": true, "exitTime": 0.5}]},
    {"name": "TopMovement", "defaultState": "Idle", "states": [
        {"name": "Idle", "clip": "anim/idle.json"},
        {"name": "Attack", "clip": "anim/attack.json", "speed": 1,
         "onEnter": [{"function": "Hook", "string": "attack in"}], "onExit": [{"function": "Hook", "string": "attack out"}]},
        {"name": "Reload", "clip": "anim/idle.json"}],
     "transitions": [{"from": "Idle", "to": "Attack", "conditions": [{"parameter": "IsAttack", "mode": "If"}]},
                     {"from": "Attack", "to": "Idle", "duration": 0.2, "conditions": [{"parameter": "IsAttack", "mode": "IfNot"}]}]},
    {"name": "Death", "defaultState": "Alive", "states": [
        {"name": "Alive", "clip": "anim/idle.json"}, {"name": "Death", "clip": "anim/death.json"}],
     "transitions": [{"from": "Alive", "to": "Death", "conditions": [{"parameter": "Death_b", "mode": "If"}]}]}
  ]})";

// Member order matters. The folder must exist before the world that reads from it, and the scope
// needs a finished world; destruction runs the other way, so the scope ends first and the folder
// goes last.
struct AnimWorld {
    TempFolder assets;
    World world;
    WorldScope scope;
    GameObject* character = nullptr;
    Transform* arm = nullptr;
    Transform* body = nullptr;
    Animator* animator = nullptr;
    EventLog* log = nullptr;

    // Prepare writes the files and returns their root within the initializer list, so the assets
    // are on disk before the world is constructed.
    AnimWorld() : world(WorldOptions{Prepare(assets), "", false}), scope(world) {
        character = GameObject::Create("Character");
        // The names and nesting must match the curve paths "Body" and "Body/Arm", which are
        // relative to the object that carries the Animator.
        body = GameObject::Create("Body", character->transform())->transform();
        arm = GameObject::Create("Arm", body)->transform();
        log = character->AddComponent<EventLog>();
        animator = character->AddComponent<Animator>();
    }
    static std::string Prepare(TempFolder& a) {
        a.Write("anim/attack.json", kAttack);
        a.Write("anim/idle.json", kIdle);
        a.Write("anim/back.json", kBack);
        a.Write("anim/run.json", kRun);
        a.Write("anim/death.json", kDeath);
        a.Write("anim/character.json", kGraph);
        return a.root();
    }
    // Reports a load error itself and also returns the outcome, so that a test can stop with
    // ASSERT_TRUE before stepping without a graph.
    bool LoadGraph() {
        std::string error;
        auto c = AnimAssets::Controller(world, "anim/character.json", error);
        EXPECT_TRUE(c) << error;
        animator->SetController(c);
        return c != nullptr;
    }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
};

TEST(AnimatorTest, EventFiresOncePerLoopEvenWhenAFrameSpansSeveralLoops) {
    struct Case {
        float dt;
        int frames;
    };
    // 3 s of a 1 s looping clip: three shot events and three cycle ends, whatever the frame time.
    for (Case c : {Case{1.0f / 60, 180}, Case{0.25f, 12}, Case{1.5f, 2}, Case{3.0f, 1}}) {
        AnimWorld w;
        ASSERT_TRUE(w.LoadGraph());
        w.world.clock().maximumDeltaTime = 10;  // let one frame carry several loops
        w.animator->SetBool("IsAttack", true);  // as the game's Shoot() does, or the graph leaves the state
        w.animator->Play("TopMovement.Attack");
        // A step of zero adds no time, so the frames below still cover exactly 3 s.
        w.animator->Evaluate(0);
        // With two frames of 1.5 s, the first passes shots at 0.3 and 1.3 and the cycle end at
        // 1.0. The second passes the shot at 2.3 and the ends at 2.0 and 3.0, which makes three of
        // each.
        w.Frames(c.frames, c.dt);
        EXPECT_EQ(w.log->shots, 3) << "dt " << c.dt;
        EXPECT_EQ(w.log->cycles, 3) << "dt " << c.dt;
    }
}

TEST(AnimatorTest, PlayByLayerQualifiedNameAndStateQueries) {
    AnimWorld w;
    ASSERT_TRUE(w.LoadGraph());
    w.Frames(1, 0.1f);
    const int top = w.animator->GetLayerIndex("TopMovement");
    ASSERT_EQ(top, 1);
    EXPECT_TRUE(w.animator->GetCurrentAnimatorStateInfo(top).IsName("Idle"));
    // Set before Play, or the IfNot transition would take the layer back to Idle during the frames
    // stepped further down.
    w.animator->SetBool("IsAttack", true);
    EXPECT_TRUE(w.animator->Play("TopMovement.Attack"));
    EXPECT_TRUE(w.animator->GetCurrentAnimatorStateInfo(top).IsName("TopMovement.Attack"));
    EXPECT_TRUE(w.animator->GetCurrentAnimatorStateInfo(top).IsName("Attack"));
    // A qualified name must match the layer too, even though the state part is right.
    EXPECT_FALSE(w.animator->GetCurrentAnimatorStateInfo(top).IsName("Death.Attack"));
    EXPECT_TRUE(w.animator->GetCurrentAnimatorStateInfo(0).IsName("Movement.Move"));  // other layers untouched
    EXPECT_TRUE(w.animator->Play("Death"));  // a bare name: the first layer that has it
    EXPECT_TRUE(w.animator->GetCurrentAnimatorStateInfo(2).IsName("Death.Death"));
    // An unknown layer and an unknown state are both reported by the return value. The hook list
    // below shows that neither call made the layer leave Attack, since "attack out" is missing.
    EXPECT_FALSE(w.animator->Play("Nowhere.Attack"));
    EXPECT_FALSE(w.animator->Play("TopMovement.Fly"));
    EXPECT_EQ(w.log->hooks, (std::vector<std::string>{"attack in"}));

    // Playing the state that already plays goes on from where it is; a time restarts it.
    w.Frames(3, 0.1f);
    w.animator->Play("TopMovement.Attack");
    // Three frames of 0.1 s in a 1 s clip give 0.3; a restart by the repeated Play would have
    // given 0.
    EXPECT_NEAR(w.animator->GetCurrentAnimatorStateInfo(top).normalizedTime, 0.3f, 1e-4f);
    // The -1 picks no layer by index, so the qualified name decides.
    w.animator->Play("TopMovement.Attack", -1, 0);
    EXPECT_NEAR(w.animator->GetCurrentAnimatorStateInfo(top).normalizedTime, 0.0f, 1e-6f);
}

TEST(AnimatorTest, BoolDrivesTransitionsWithCrossFadeAndHooks) {
    AnimWorld w;
    ASSERT_TRUE(w.LoadGraph());
    w.Frames(2, 0.1f);
    w.animator->SetBool("IsAttack", true);
    w.Frames(1, 0.1f);
    EXPECT_TRUE(w.animator->GetCurrentAnimatorStateInfo(1).IsName("Attack"));
    EXPECT_FALSE(w.animator->IsInTransition(1));  // no duration: at once
    // Brings the clip to 0.5 s, past the shot at 0.3 and short of the cycle end at 1.0.
    w.Frames(5, 0.1f);
    EXPECT_EQ(w.log->shots, 1);
    // The arm follows the attack clip's keys: 90 degrees over the clip, now near 0.5 of it.
    EXPECT_NEAR(w.arm->localEulerAngles().z, 45, 1.0f);
    w.animator->SetBool("IsAttack", false);
    // The first frame begins the 0.2 s fade and the two after it complete it. Until then the
    // current state is still Attack, and Idle is reported as the next one.
    w.Frames(1, 0.1f);
    EXPECT_TRUE(w.animator->IsInTransition(1));
    EXPECT_TRUE(w.animator->GetNextAnimatorStateInfo(1).IsName("Idle"));
    w.Frames(2, 0.1f);
    EXPECT_FALSE(w.animator->IsInTransition(1));
    EXPECT_TRUE(w.animator->GetCurrentAnimatorStateInfo(1).IsName("Idle"));
    // Each hook ran once, although the two states overlapped during the fade.
    EXPECT_EQ(w.log->hooks, (std::vector<std::string>{"attack in", "attack out"}));
}

TEST(AnimatorTest, TriggerIsConsumedAndExitTimeReturns) {
    AnimWorld w;
    ASSERT_TRUE(w.LoadGraph());
    w.Frames(1, 0.1f);
    w.animator->SetTrigger("Jump");
    w.Frames(1, 0.1f);
    EXPECT_TRUE(w.animator->GetCurrentAnimatorStateInfo(0).IsName("Jumping"));
    // The trigger is read through GetBool. Were it still set, the transition from Any could send
    // the layer to Jumping again after it had returned to Move.
    EXPECT_FALSE(w.animator->GetBool("Jump"));  // used up by the transition
    w.Frames(9, 0.1f);  // 0.9 s of a 2 s clip: before the exit time of 0.5
    EXPECT_TRUE(w.animator->GetCurrentAnimatorStateInfo(0).IsName("Jumping"));
    // That makes 1.1 s in all, past the exit time of 0.5 * 2 s = 1 s. The transition has no
    // duration, so Move is current at once.
    w.Frames(2, 0.1f);
    EXPECT_TRUE(w.animator->GetCurrentAnimatorStateInfo(0).IsName("Move"));
}

TEST(AnimatorTest, BlendTreeMixesByTheFloatParameter) {
    AnimWorld w;
    ASSERT_TRUE(w.LoadGraph());
    struct Case {
        float speed;
        float bodyZ;
    };
    // The body's z is the weighted mean of -1 and +1: a speed of 0.75 gives 0.25 * -1 + 0.75 * 1 =
    // 0.5. A speed of 2 lies beyond the last threshold and stays at the run clip's value.
    for (Case c : {Case{0, -1}, Case{0.5f, 0}, Case{0.75f, 0.5f}, Case{1, 1}, Case{2, 1}}) {
        w.animator->SetFloat("Speed_f", c.speed);
        // One frame is enough, since the new value takes effect without smoothing.
        w.Frames(1, 0.05f);
        EXPECT_NEAR(w.body->localPosition().z, c.bodyZ, 1e-4f) << c.speed;
    }
}

TEST(AnimatorTest, RootMotionMovesTheObjectOnlyWhenSwitchedOn) {
    AnimWorld w;
    ASSERT_TRUE(w.LoadGraph());
    w.animator->SetFloat("Speed_f", 1);  // the run clip moves the root 2 units per 0.5 s
    w.Frames(10, 0.1f);
    // The clip's root curve must not reach the transform while root motion is off.
    EXPECT_NEAR(w.character->transform()->position().z, 0, 1e-5f);
    w.animator->applyRootMotion = true;
    w.character->transform()->SetEulerAngles({0, 90, 0});  // facing +X
    // One second is two loops of 2 units, so 4 in all: the jump from 2 back to 0 at each wrap must
    // not be counted as movement. The clip moves along its own z, which the turn above maps to
    // world x.
    w.Frames(10, 0.1f);
    EXPECT_NEAR(w.character->transform()->position().x, 4, 1e-3f);
    EXPECT_NEAR(w.character->transform()->position().z, 0, 1e-3f);
}

TEST(AnimatorTest, NonLoopingEventAtTheEndFiresOnce) {
    AnimWorld w;
    ASSERT_TRUE(w.LoadGraph());
    w.animator->SetBool("Death_b", true);
    // Three seconds run far past the 0.5 s clip. The graph has no transition out of Death, so the
    // state stays at its end.
    w.Frames(30, 0.1f);
    EXPECT_EQ(w.log->lastInt, 7);
    // Cleared so that a second firing would show in the next 3 s.
    w.log->lastInt = 0;
    w.Frames(30, 0.1f);
    EXPECT_EQ(w.log->lastInt, 0);
}

TEST(AnimatorTest, BrokenGraphIsRefusedWithTheFileNamed) {
    AnimWorld w;
    // The first graph names a clip that does not exist, the second a transition to a state B that
    // no layer has.
    w.assets.Write("anim/bad.json", R"({"layers": [{"name": "L", "states": [{"name": "A", "clip": "anim/none.json"}]}]})");
    w.assets.Write("anim/bad2.json", R"({"layers": [{"name": "L", "states": [{"name": "A"}],
        "transitions": [{"from": "A", "to": "B", "conditions": []}]}]})");
    std::string error;
    EXPECT_FALSE(AnimAssets::Controller(w.world, "anim/bad.json", error));
    // The message names the clip that could not be loaded, which is where the mistake is to be
    // looked for.
    EXPECT_NE(error.find("none.json"), std::string::npos) << error;
    EXPECT_FALSE(AnimAssets::Controller(w.world, "anim/bad2.json", error));
    EXPECT_NE(error.find("bad2.json"), std::string::npos) << error;
    // A path that climbs out of the asset folder is refused as well.
    EXPECT_FALSE(AnimAssets::Controller(w.world, "../etc/passwd", error));
    // A number beyond a double, in the graph and in a clip it names: refused, not thrown.
    w.assets.Write("anim/huge.json", R"({"layers": [{"name": "L", "weight": 1e400, "states": []}]})");
    EXPECT_FALSE(AnimAssets::Controller(w.world, "anim/huge.json", error));
    EXPECT_NE(error.find("huge.json"), std::string::npos) << error;
    w.assets.Write("anim/hugeclip.json", R"({"length": 1e400})");
    w.assets.Write("anim/usesclip.json",
                   R"({"layers": [{"name": "L", "states": [{"name": "A", "clip": "anim/hugeclip.json"}]}]})");
    EXPECT_FALSE(AnimAssets::Controller(w.world, "anim/usesclip.json", error));
    // The clip's own failure has to come through the graph load, with the clip's name in it.
    EXPECT_NE(error.find("hugeclip.json"), std::string::npos) << error;
}

TEST(AnimatorTest, MaskedLayerMovesOnlyTheBonesUnderItsPaths) {
    AnimWorld w;
    // The upper layer's clip moves the body and the arm, its mask lets only the arm through, so
    // the body keeps the walk of the layer below: the legs walk while the arms shoot.
    w.assets.Write("anim/both.json", R"({"length": 1, "loop": true, "curves": [
        {"path": "Body", "property": "localPosition", "keys": [{"t": 0, "v": [5, 5, 5]}]},
        {"path": "Body/Arm", "property": "localPosition", "keys": [{"t": 0, "v": [0, 3, 0]}]}]})");
    // Neither layer names a default state, so each is expected to start in the one state it has.
    w.assets.Write("anim/masked.json", R"({"layers": [
        {"name": "Base", "states": [{"name": "Walk", "clip": "anim/back.json"}]},
        {"name": "Top", "mask": ["Body/Arm"], "states": [{"name": "Aim", "clip": "anim/both.json"}]}]})");
    // The mask is a plain string here, where the valid graph above gives a list of paths.
    w.assets.Write("anim/badmask.json", R"({"layers": [{"name": "L", "mask": "Body", "states": [{"name": "A"}]}]})");
    std::string error;
    auto c = AnimAssets::Controller(w.world, "anim/masked.json", error);
    ASSERT_TRUE(c) << error;
    w.animator->SetController(c);
    w.Frames(2, 0.1f);
    // Had the mask let the upper clip through, the body would be at 5 on each axis.
    EXPECT_NEAR(w.body->localPosition().z, -1, 1e-5f);  // the base layer's walk
    EXPECT_NEAR(w.body->localPosition().x, 0, 1e-5f);
    EXPECT_NEAR(w.arm->localPosition().y, 3, 1e-5f);     // the top layer's arm
    EXPECT_FALSE(AnimAssets::Controller(w.world, "anim/badmask.json", error));
    EXPECT_NE(error.find("mask"), std::string::npos) << error;
}

TEST(LegacyAnimationTest, PlaysClipsByNameWithEvents) {
    AnimWorld w;
    // A separate hierarchy with the same Body and Arm names, so the clip paths resolve below the
    // gun without any graph.
    GameObject* gun = GameObject::Create("Gun");
    GameObject::Create("Body", gun->transform());
    GameObject::Create("Arm", gun->transform()->Find("Body"));
    auto* log = gun->AddComponent<EventLog>();
    auto* anim = gun->AddComponent<Animation>();
    std::string error;
    anim->AddClip(AnimAssets::Clip(w.world, "anim/attack.json", error));
    anim->AddClip(AnimAssets::Clip(w.world, "anim/death.json", error));
    EXPECT_TRUE(anim->Play("attack"));  // named after its file
    // In 2.5 s of a looping 1 s clip the shots fall at 0.3, 1.3 and 2.3.
    w.Frames(25, 0.1f);
    EXPECT_EQ(log->shots, 3);
    EXPECT_TRUE(anim->CrossFade("death", 0.2f));
    // One second covers both the 0.2 s fade and the whole 0.5 s of the death clip, including the
    // event at its end.
    w.Frames(10, 0.1f);
    EXPECT_EQ(log->lastInt, 7);
    EXPECT_FALSE(anim->isPlaying());  // a one-shot clip stops at its end
}

}  // namespace
