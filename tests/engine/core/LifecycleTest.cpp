/*
 * Checks the order in which behaviours get their hooks by having Recorders write to one journal
 * and comparing it with an expected list. A table of cases drives the world through creation,
 * activation, frames and destruction; each case gets a fresh World, and the scope makes
 * GameObject::Create and Destroy act on it. Two separate tests then check what a Ref reads after
 * its object is destroyed and which objects outlive a scene load. Hooks that run at once and hooks
 * that wait for Step are told apart by where they land in the journal.
 */
#include <gtest/gtest.h>

#include <functional>

#include "CoreTestComponents.h"
#include "engine/core/World.h"

using namespace engine;
using coretest::Recorder;

namespace {

using Journal = std::vector<std::string>;

// On an active object the closing SetActive logs Awake and OnEnable before this returns. On an
// inactive one nothing is logged until the caller activates it.
Recorder* AddRecorder(GameObject* o, const std::string& label, Journal& j) {
    // Set the journal before Awake can run: add to an inactive object first.
    bool wasActive = o->activeSelf();
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>();
    r->label = label;
    r->journal = &j;
    o->SetActive(wasActive);
    return r;
}

// One scenario: run acts on the world and may add its own marks to the journal, and expected is
// the whole journal afterwards.
struct LifecycleCase {
    const char* name;
    std::function<void(World&, Journal&)> run;
    Journal expected;
};

class Lifecycle : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(Lifecycle, HooksComeInOrder) {
    World world;
    WorldScope scope(world);
    Journal j;
    GetParam().run(world, j);
    // The whole lists are compared, so an extra or repeated hook fails the case just as a missing
    // one does.
    EXPECT_EQ(j, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Lifecycle,
    ::testing::Values(
        LifecycleCase{"CreateThenTwoFrames",
                      [](World& w, Journal& j) {
                          // Awake and OnEnable are logged here, before any frame. Start comes in
                          // the first Step, ahead of Update, and is not repeated in the second.
                          AddRecorder(GameObject::Create("a"), "A", j);
                          w.Step(0.02f);
                          w.Step(0.02f);
                      },
                      {"A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:Update"}},
        LifecycleCase{"InactiveObjectWaitsForActivation",
                      [](World& w, Journal& j) {
                          GameObject* o = GameObject::Create("a");
                          o->SetActive(false);
                          AddRecorder(o, "A", j);
                          w.Step(0.02f);
                          // The mark stands first in the expected list, which shows that the frame
                          // before it gave the inactive object no hook.
                          j.push_back("--");
                          o->SetActive(true);
                          w.Step(0.02f);
                      },
                      {"--", "A:Awake", "A:OnEnable", "A:Start", "A:Update"}},
        LifecycleCase{"DisabledBehaviourAwakesButNeverStarts",
                      [](World& w, Journal& j) {
                          GameObject* o = GameObject::Create("a");
                          o->SetActive(false);
                          auto* r = AddRecorder(o, "A", j);
                          // Disabled while the object is still inactive, so activation brings
                          // Awake alone. OnEnable, Start and Update all wait until the behaviour
                          // is enabled after the mark.
                          r->SetEnabled(false);
                          o->SetActive(true);
                          w.Step(0.02f);
                          j.push_back("--");
                          r->SetEnabled(true);
                          w.Step(0.02f);
                      },
                      {"A:Awake", "--", "A:OnEnable", "A:Start", "A:Update"}},
        LifecycleCase{"ParentDeactivationReachesChildren",
                      [](World& w, Journal& j) {
                          GameObject* p = GameObject::Create("p");
                          GameObject* c = GameObject::Create("c", p->transform());
                          AddRecorder(c, "C", j);
                          w.Step(0.02f);
                          // Only the parent is switched, yet the child's behaviour gets OnDisable,
                          // and the frame that follows gives it no Update. Reactivation logs
                          // OnEnable without a second Awake, and no Step follows it.
                          p->SetActive(false);
                          w.Step(0.02f);
                          p->SetActive(true);
                      },
                      {"C:Awake", "C:OnEnable", "C:Start", "C:Update", "C:OnDisable", "C:OnEnable"}},
        LifecycleCase{"LateAddStartsNextFrameBeforeItsUpdate",
                      [](World& w, Journal& j) {
                          auto* a = AddRecorder(GameObject::Create("a"), "A", j);
                          a->onUpdate = [&j](Recorder* self) {
                              self->onUpdate = nullptr;
                              AddRecorder(GameObject::Create("b"), "B", j);
                          };
                          // B is added during A's Update in this frame, so it gets Awake and
                          // OnEnable at once. Its Start waits for the next frame, where it comes
                          // before A's Update.
                          w.Step(0.02f);
                          w.Step(0.02f);
                      },
                      {"A:Awake", "A:OnEnable", "A:Start", "A:Update", "B:Awake", "B:OnEnable", "B:Start",
                       "A:Update", "B:Update"}},
        LifecycleCase{"DestroyDuringUpdateWaitsForEndOfFrame",
                      [](World& w, Journal& j) {
                          auto* a = AddRecorder(GameObject::Create("a"), "A", j);
                          AddRecorder(GameObject::Create("b"), "B", j);
                          w.Step(0.02f);
                          // Drops the first frame's hooks, so the expected list begins with the
                          // frame in which A destroys its own object.
                          j.clear();
                          // Destroy only marks the object: B still gets its Update in this frame
                          // before A's OnDisable and OnDestroy. In the next frame B updates alone.
                          a->onUpdate = [](Recorder* self) { Destroy(self->gameObject()); };
                          w.Step(0.02f);
                          w.Step(0.02f);
                      },
                      {"A:Update", "B:Update", "A:OnDisable", "A:OnDestroy", "B:Update"}},
        LifecycleCase{"DestroyOfParentTakesChildren",
                      [](World& w, Journal& j) {
                          GameObject* p = GameObject::Create("p");
                          AddRecorder(p, "P", j);
                          AddRecorder(GameObject::Create("c", p->transform()), "C", j);
                          // Awake and OnEnable were already logged while adding, so clearing
                          // leaves only what the Step brings.
                          j.clear();
                          // Destroyed before its first frame, the pair still gets Start and Update
                          // in that frame. At its end both are disabled before either is
                          // destroyed, parent first each time.
                          Destroy(p);
                          w.Step(0.02f);
                          EXPECT_EQ(w.objectCount(), 0u);
                      },
                      {"P:Start", "C:Start", "P:Update", "C:Update", "P:OnDisable", "C:OnDisable", "P:OnDestroy",
                       "C:OnDestroy"}},
        LifecycleCase{"DestroyImmediateRunsAtOnce",
                      [](World& w, Journal& j) {
                          GameObject* o = GameObject::Create("a");
                          AddRecorder(o, "A", j);
                          // Both closing hooks land before the mark, and the later Step adds
                          // nothing. Start is missing because no frame ran while the object lived.
                          DestroyImmediate(o);
                          j.push_back("--");
                          w.Step(0.02f);
                      },
                      {"A:Awake", "A:OnEnable", "A:OnDisable", "A:OnDestroy", "--"}},
        LifecycleCase{"NeverActiveObjectGetsNoDestroyHook",
                      [](World& w, Journal& j) {
                          GameObject* o = GameObject::Create("a");
                          o->SetActive(false);
                          AddRecorder(o, "A", j);
                          // The object was never active, so Awake never ran. OnDisable and
                          // OnDestroy are then left out too, and the journal stays empty.
                          Destroy(o);
                          w.Step(0.02f);
                      },
                      {}}),
    [](const ::testing::TestParamInfo<LifecycleCase>& info) { return std::string(info.param.name); });

TEST(Lifecycle, RefsReadNullAfterDestroy) {
    World world;
    WorldScope scope(world);
    GameObject* o = GameObject::Create("a");
    Ref<GameObject> ref = o;
    // The Transform is destroyed along with its object, so a Ref to a component must turn null as
    // well.
    Ref<Transform> t = o->transform();
    Destroy(o);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    world.Step(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(t);
}

TEST(Lifecycle, PersistentObjectsSurviveSceneLoad) {
    World world(WorldOptions{std::string(std::getenv("GAME_TEST_DATA")) + "/core/assets"});
    WorldScope scope(world);
    GameObject* keep = GameObject::Create("keep");
    DontDestroyOnLoad(keep);
    // Held by a Ref because the scene load destroys this object; a plain pointer could not be
    // tested afterwards.
    Ref<GameObject> gone = GameObject::Create("gone");
    ASSERT_TRUE(world.LoadSceneNow("Small"));
    EXPECT_FALSE(gone);
    EXPECT_EQ(GameObject::Find("keep"), keep);
    EXPECT_NE(GameObject::Find("Floor"), nullptr);
    EXPECT_EQ(world.activeSceneName(), "Small");
}

}  // namespace
