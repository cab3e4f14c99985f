// Which widget a press reaches: the topmost raycast target, and what lets a press through.
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"

namespace {

using namespace engine;
using namespace uitest;

// Refuses every point: the raycast passes on to what lies below.
class RefuseAll final : public Behaviour, public ICanvasRaycastFilter {
    ENGINE_COMPONENT(RefuseAll, Behaviour)
    bool IsRaycastLocationValid(Vector2, Camera*) override { return false; }
};
ENGINE_REGISTER(RefuseAll) {}

// One row sets up the top button and what surrounds it, then gives the clicks expected on each
// button. The flags after the name are given by position, so adding a field in the middle shifts
// the meaning of every row in the table below.
struct OverlapCase {
    const char* name;
    bool topInteractable;
    bool topRaycastTarget;
    bool groupBlocksRaycasts;
    bool groupInteractable;
    bool filterRefuses;
    int topClicks;
    int bottomClicks;
};

class OverlapTest : public ::testing::TestWithParam<OverlapCase> {};

// The rows share one scene of two overlapping buttons. The row's flags are applied after the
// objects exist and before the press, and both counters are checked, so a swallowed press (0 and
// 0) is told apart from one that passes through (0 and 1).
TEST_P(OverlapTest, PressReachesWhatItShould) {
    const OverlapCase& c = GetParam();
    UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    int bottomClicks = 0, topClicks = 0;
    UiWorld::MakeButton("Bottom", canvas, {0, 0}, {200, 200}, &bottomClicks);
    // The top button sits inside a panel with a canvas group, drawn after (over) the bottom one.
    RectTransform* panel = UiWorld::Element("Panel", canvas, {0, 0}, {400, 400});
    // The group sits on the panel, not on the button, so its flags have to act on the button from
    // an ancestor.
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = c.groupBlocksRaycasts;
    group->interactable = c.groupInteractable;
    Button* top = UiWorld::MakeButton("Top", panel, {20, 20}, {100, 100}, &topClicks);
    top->interactable = c.topInteractable;
    // The raycast flag belongs to the image, while interactable belongs to the button, so a row
    // can switch off one without the other.
    top->GetComponent<Image>()->raycastTarget = c.topRaycastTarget;
    if (c.filterRefuses) top->gameObject()->AddComponent<RefuseAll>();

    // The bottom button spans -100 to 100 around the canvas centre and the top one -30 to 70, so
    // the top one's centre at (20, 20) lies inside both.
    ui.ClickAt(ui.Center(top));
    EXPECT_EQ(topClicks, c.topClicks);
    EXPECT_EQ(bottomClicks, c.bottomClicks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlapTest,
    ::testing::Values(
        OverlapCase{"TopmostTakesIt", true, true, true, true, false, 1, 0},
        // A disabled button still catches the press (its image is a raycast target) but does nothing.
        OverlapCase{"NonInteractableSwallows", false, true, true, true, false, 0, 0},
        OverlapCase{"GroupNotInteractableSwallows", true, true, true, false, false, 0, 0},
        OverlapCase{"GroupNotBlockingLetsThrough", true, true, false, true, false, 0, 1},
        OverlapCase{"NotARaycastTargetLetsThrough", true, false, true, true, false, 0, 1},
        OverlapCase{"FilterRefusesLetsThrough", true, true, true, true, true, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RaycastTest, HigherSortingOrderCanvasIsOnTop) {
    UiWorld ui;
    Canvas* front = ui.MakeCanvas("Front", 5);
    Canvas* back = ui.MakeCanvas("Back", 0);  // made later, but sorted below
    int frontClicks = 0, backClicks = 0;
    Button* f = UiWorld::MakeButton("F", front, {0, 0}, {100, 100}, &frontClicks);
    UiWorld::MakeButton("B", back, {0, 0}, {100, 100}, &backClicks);
    ui.ClickAt(ui.Center(f));
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
}

TEST(RaycastTest, ReleaseOutsideThePressedButtonIsNoClick) {
    UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    int clicks = 0;
    Button* b = UiWorld::MakeButton("B", canvas, {0, 0}, {100, 100}, &clicks);
    // The button is 100 wide, so its edge is 50 from this centre and the release 300 to the right
    // falls well outside.
    const Vector2 c = ui.Center(b);
    ui.finger.Down(c);
    // The frame between press and release lets the pressed state be seen before it ends.
    ui.Frame();
    EXPECT_TRUE(b->isPointerDown());
    ui.finger.Up(c + Vector2{300, 0});
    ui.Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->isPointerDown());
}

TEST(RaycastTest, MaskHidesChildrenOutsideItsRectangle) {
    UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    RectTransform* view = UiWorld::Element("View", canvas, {0, 0}, {100, 100});
    view->gameObject()->AddComponent<RectMask2D>();
    int clicks = 0;
    // Half of the button lies outside the mask.
    Button* b = UiWorld::MakeButton("B", view, {50, 0}, {100, 40}, &clicks);
    // ClickAt does no layout, so the rectangle must be laid out before it is read.
    ui.events.LayoutAll();
    const Rect r = b->GetComponent<RectTransform>()->screenRect();
    // Measured from the mask's centre, the button spans 0 to 100 and the mask ends at 50. The
    // point at 75% is 75, outside the mask, and the one at 25% is 25, inside it.
    ui.ClickAt({r.x + r.width * 0.75f, r.center().y});
    EXPECT_EQ(clicks, 0);
    ui.ClickAt({r.x + r.width * 0.25f, r.center().y});
    EXPECT_EQ(clicks, 1);
}

TEST(RaycastTest, DeactivatedWidgetCatchesNothing) {
    UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    int bottom = 0, top = 0;
    UiWorld::MakeButton("Bottom", canvas, {0, 0}, {100, 100}, &bottom);
    Button* t = UiWorld::MakeButton("Top", canvas, {0, 0}, {100, 100}, &top);
    // The centre is taken while the button is still active; the press then goes to the same spot
    // after it is switched off.
    const Vector2 c = ui.Center(t);
    t->gameObject()->SetActive(false);
    ui.ClickAt(c);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 1);
}

}  // namespace
