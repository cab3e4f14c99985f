// The long-tap button: hold progress on a radial image, completion once per hold, and the
// release events, pressed through the canvas's pointer door.
#include <gtest/gtest.h>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/UiEventSystem.h"
#include "game/controls/LongBtnTapRadialImage.h"
#include "game/controls/LongTapButton.h"

using namespace game;
using engine::Vector2;

namespace {

// One step of the simulated clock. The tests count time in whole steps of this length, so
// tolerances and hold lengths below come down to a number of frames.
constexpr float Frame = 1.0f / 60;

// Builds a bare canvas with one button and drives it by stepping the world. The members depend on
// their order: the profile supplies the world's path, and the scope and the event system both need
// the world to exist first.
struct LongTapFixture : ::testing::Test {
    gametest::TempProfile profile;
    std::unique_ptr<engine::World> world = gametest::MakeLocalWorld(profile.path);
    engine::WorldScope scope{*world};
    engine::UiEventSystem& ui = engine::UiEventSystem::Of(*world);
    LongTapButton* button = nullptr;
    engine::Image* fill = nullptr;
    std::vector<float> incomplete;
    std::vector<float> touchUps;
    int completes = 0;

    void SetUp() override {
        ui.SetScreenSize({1280, 720});
        engine::GameObject* root = engine::GameObject::Create("Canvas");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>();
        engine::GameObject* b = engine::GameObject::Create("Throw", root->transform());
        b->AddComponent<engine::RectTransform>()->sizeDelta = {160, 160};
        b->AddComponent<engine::Image>();
        engine::GameObject* ring = engine::GameObject::Create("Progress", b->transform());
        ring->AddComponent<engine::RectTransform>();
        fill = ring->AddComponent<engine::Image>();
        fill->type = engine::ImageType::Filled;
        // The ring lies over the button it belongs to, so it must not take the press aimed at the
        // button underneath.
        fill->raycastTarget = false;
        ring->AddComponent<LongBtnTapRadialImage>();
        button = b->AddComponent<LongTapButton>();
        button->OnLongTapUpIncomplete.AddListener([this](float p) { incomplete.push_back(p); });
        button->OnLongTapComplete.AddListener([this] { ++completes; });
        button->TouchUp.Subscribe([this](float t) { touchUps.push_back(t); });
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(Frame);
    }
    // Adding one half rounds to the nearest frame, since the division can land just under a whole
    // number. Hold(0.9f) is 54 steps.
    void Hold(float seconds) { Frames(static_cast<int>(seconds / Frame + 0.5f)); }
    Vector2 Center() const { return {640, 360}; }
};

// A full hold takes 1.8 s, so 0.9 s gives 0.5. Both release events carry the progress reached,
// while the field and the ring are back at zero afterwards.
TEST_F(LongTapFixture, EarlyReleaseReportsTheProgressReached) {
    engine::ScriptedPointer finger(ui, 0);
    finger.Down(Center());
    Hold(0.9f);
    EXPECT_NEAR(fill->fillAmount, 0.5f, 0.02f);
    finger.Up(Center());
    Frames(1);
    EXPECT_EQ(completes, 0);
    ASSERT_EQ(incomplete.size(), 1u);
    EXPECT_NEAR(incomplete[0], 0.5f, 0.02f);
    ASSERT_EQ(touchUps.size(), 1u);
    EXPECT_NEAR(touchUps[0], 0.5f, 0.02f);
    EXPECT_EQ(fill->fillAmount, 0.0f);
    EXPECT_EQ(button->progress, 0.0f);
}

TEST_F(LongTapFixture, AFullHoldCompletesOnceAndTheReleaseStillReports) {
    engine::ScriptedPointer finger(ui, 0);
    finger.Down(Center());
    Hold(1.8f + 0.1f);
    EXPECT_EQ(completes, 1);
    Hold(1.0f);
    EXPECT_EQ(completes, 1);
    finger.Up(Center());
    Frames(1);
    ASSERT_EQ(incomplete.size(), 1u);
    EXPECT_GE(incomplete[0], 1.0f);
    // Progress stops growing once the hold completes. The finger stayed down for 2.9 s, which
    // would otherwise read about 1.61, yet the report stays within two frames of 1.
    EXPECT_LT(incomplete[0], 1.0f + 2 * Frame / 1.8f);
}

// Neither finger lifts here. Without the restart, the hold would complete 1.8 s after the first
// press, inside the second wait. With it, completion falls in the 0.8 s wait, which brings the
// second press to 2.0 s.
TEST_F(LongTapFixture, ASecondPressRestartsTheHold) {
    engine::ScriptedPointer first(ui, 0), second(ui, 1);
    first.Down(Center());
    Hold(1.2f);
    second.Down(Center());
    Hold(1.2f);  // 2.4 s since the first press, 1.2 s since the second
    EXPECT_EQ(completes, 0);
    EXPECT_NEAR(button->progress, 1.2f / 1.8f, 0.02f);
    Hold(0.8f);
    EXPECT_EQ(completes, 1);
    Hold(2.0f);
    EXPECT_EQ(completes, 1);
}

}  // namespace
