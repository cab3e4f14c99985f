// Layouts from scene files: widgets and their event calls are reflected data.
#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include "UiTestScene.h"
#include "engine/ui/DebugOverlay.h"

namespace {

using namespace engine;
using namespace uitest;
using testsupport::TempFolder;

// Loads a menu from JSON and presses its buttons, to show that event calls written as data reach
// methods registered by name. The receiver below records what it was called with, and the fixture
// writes the scene to a temporary folder, builds a world on it and loads it. Tests then find
// objects by path, click them and read the receiver. A copied button must keep its data calls but
// lose listeners added in code. The last test needs no scene and checks how the debug overlay
// stacks its labels and empties itself.
class PauseReceiver final : public Behaviour {
    ENGINE_COMPONENT(PauseReceiver, Behaviour)
    int pauses = 0;
    int lastSign = 0;
    void OnPause() { ++pauses; }
    void OnNextWeapon(int sign) { lastSign = sign; }
};
// The strings are the names that the scene's "method" entries use, so renaming one here means
// changing the JSON too.
ENGINE_REGISTER(PauseReceiver) {
    t.Method("OnPause", &PauseReceiver::OnPause);
    t.Method("OnNextWeapon", &PauseReceiver::OnNextWeapon);
}

// Both buttons aim at the same receiver by its path from the root. Pause passes no argument; Next
// passes the integer -1, which the receiver keeps as the sign.
const char* kScene = R"({
  "objects": [
    {"name": "Canvas", "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "referenceResolution": [640, 360], "matchWidthOrHeight": 1}],
     "children": [
        {"name": "Receiver", "components": [{"type": "PauseReceiver"}]},
        {"name": "Pause", "components": [
            {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
             "anchoredPosition": [-10, -10], "sizeDelta": [60, 30]},
            {"type": "Image", "color": [0.2, 0.2, 0.2, 1]},
            {"type": "Button", "onClick": {"calls": [{"target": {"ref": "Canvas/Receiver"}, "method": "OnPause"}]}}]},
        {"name": "Next", "components": [
            {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [60, 30]},
            {"type": "Image"},
            {"type": "Button", "onClick": {"calls": [
                {"target": {"ref": "Canvas/Receiver"}, "method": "OnNextWeapon", "argument": "Int", "intArgument": -1}]}}]}
     ]}
  ]
})";

// Member order matters: the folder must exist before the world, whose options are built from it,
// and the scope needs the world. Destruction runs the other way, so the folder outlives the world.
struct SceneFixture {
    TempFolder assets;
    World world;
    WorldScope scope;
    UiEventSystem* events = nullptr;

    SceneFixture() : world(WorldOptions{Prepare(assets), "", false}), scope(world) {
        events = &UiEventSystem::Of(world);
        events->SetScreenSize({1280, 720});
        std::string error;
        EXPECT_TRUE(world.LoadSceneNow("Menu", &error)) << error;
    }
    // Runs while the world's options are being built, so the scene file is on disk before the
    // world is given its root folder.
    static std::string Prepare(TempFolder& a) {
        a.Write("scenes/Menu.json", kScene);
        return a.root();
    }
    // Layout comes first because the centre is read from the laid-out rectangle, and the step
    // afterwards runs a frame before the caller checks results.
    void Click(const char* path) {
        events->LayoutAll();
        ScriptedPointer(*events).Click(ScriptedPointer::CenterOf(GameObject::Find(path)->GetComponent<RectTransform>()));
        world.Step(1.0f / 30);
    }
};

TEST(SceneDataTest, ButtonFromDataCallsTheNamedMethod) {
    SceneFixture f;
    auto* receiver = GameObject::Find("Canvas/Receiver")->GetComponent<PauseReceiver>();
    // 1280x720 against 640x360 matching the height: scale 2, so the button is 120x60 pixels.
    GameObject* pause = GameObject::Find("Canvas/Pause");
    f.events->LayoutAll();
    const Rect r = pause->GetComponent<RectTransform>()->screenRect();
    // The right edge is 10 units in from the screen edge, 20 pixels at scale 2, and the width is
    // 120, so the left edge is at 1140.
    EXPECT_NEAR(r.x, 1280 - 20 - 120, 1e-3f);
    EXPECT_NEAR(r.height, 60, 1e-3f);
    f.Click("Canvas/Pause");
    EXPECT_EQ(receiver->pauses, 1);
    f.Click("Canvas/Next");
    EXPECT_EQ(receiver->lastSign, -1);
}

TEST(SceneDataTest, CopyKeepsDataCallsButNotCodeListeners) {
    SceneFixture f;
    auto* receiver = GameObject::Find("Canvas/Receiver")->GetComponent<PauseReceiver>();
    GameObject* pause = GameObject::Find("Canvas/Pause");
    int codeCalls = 0;
    // Added to the original before it is copied, so a copy that took over code listeners would
    // raise this counter.
    pause->GetComponent<Button>()->onClick.AddListener([&codeCalls] { ++codeCalls; });
    GameObject* copy = Instantiate(pause, pause->transform()->parent());
    // Moves the copy down clear of the original: in canvas units from the top the original covers
    // 10 to 40 and the copy 100 to 130.
    copy->GetComponent<RectTransform>()->anchoredPosition = {-10, -100};
    // Without its own name the copy could not be told from the original by path in the click
    // below.
    copy->name = "PauseCopy";
    f.Click("Canvas/PauseCopy");
    EXPECT_EQ(receiver->pauses, 1);
    EXPECT_EQ(codeCalls, 0);
}

TEST(OverlayTest, VerticalGroupStacksLabelsAndTheNextFrameStartsEmpty) {
    UiWorld ui;
    // The start height is 0.525 * 720 = 378, which the first label must take over unchanged.
    DebugOverlay::BeginVertical(0, 0.525f * 720, 230);
    DebugOverlay::Label("F: 60", 45, Color::white(), true);
    DebugOverlay::Label("P: 80", 45, Color::white(), true);
    DebugOverlay::EndVertical();
    const auto& items = DebugOverlay::Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FLOAT_EQ(items[0].rect.y, 378);
    EXPECT_FLOAT_EQ(items[0].rect.width, 230);
    EXPECT_FLOAT_EQ(items[1].rect.y, items[0].rect.y + items[0].rect.height);
    // A frame has to pass before the list is empty, so the checks on the items come before it.
    ui.Frame();
    EXPECT_TRUE(DebugOverlay::Items().empty());
}

}  // namespace
