// Rect transforms, the canvas scaler, layout groups and scroll views, laid out headless.
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace engine;
using namespace uitest;

// Lays out small UI trees without a window and compares the resulting screen rectangles with sums
// worked out by hand, then drags and clicks a scroll list with a scripted finger. Rectangles are
// in pixels with y counted up from the bottom, so the top of an element is its yMax. A rectangle
// is meaningful only after a layout pass, which the tests start with LayoutAll and the scroll
// fixture runs in its constructor.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST(LayoutTest, AnchorsPivotAndScaleFromTheReferenceResolution) {
    UiWorld ui;
    ui.events.SetScreenSize({2560, 1440});  // twice the reference: every unit is two pixels
    Canvas* canvas = ui.MakeCanvas();
    // Top-right corner, pivot at its own top-right, 10 units in from the corner.
    RectTransform* corner = UiWorld::Element("Corner", canvas, {-10, -10}, {100, 50});
    corner->anchorMin = corner->anchorMax = {1, 1};
    corner->pivot = {1, 1};
    // Stretched over the bottom half with margins.
    RectTransform* strip = UiWorld::Element("Strip", canvas, {}, {});
    // The margins go left, bottom, right, top, in units; at two pixels each the strip starts at
    // 40, 20 and loses 80 pixels of width.
    strip->Stretch(20, 10, 20, 0);
    strip->anchorMax = {1, 0.5f};  // margins hold for any anchors: only the top one moves down
    // A scaled child: local scale doubles its pixels around its pivot.
    RectTransform* scaled = UiWorld::Element("Scaled", canvas, {0, 0}, {10, 10});
    scaled->transform()->SetLocalScale({2, 2, 1});

    ui.events.LayoutAll();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    ExpectRect(corner->screenRect(), 2560 - 20 - 200, 1440 - 20 - 100, 200, 100);
    ExpectRect(strip->screenRect(), 40, 20, 2560 - 80, 720 - 20);
    // Ten units, doubled by the canvas and again by the local scale, make 40 pixels around the
    // screen's centre.
    ExpectRect(scaled->screenRect(), 1280 - 20, 720 - 20, 40, 40);
}

TEST(LayoutTest, MatchBlendsWidthAndHeightInLogSpace) {
    UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    canvas->matchWidthOrHeight = 0.5f;
    // The width is 2 times the reference and the height 0.5 times. Their base-2 logarithms, 1 and
    // -1, average to 0, which is scale 1; a plain average would give 1.25.
    EXPECT_NEAR(canvas->ComputeScaleFactor({2560, 360}), 1.0f, 1e-5f);  // twice as wide, half as high
    canvas->matchWidthOrHeight = 1;
    EXPECT_NEAR(canvas->ComputeScaleFactor({2560, 360}), 0.5f, 1e-5f);
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 3;
    EXPECT_FLOAT_EQ(canvas->ComputeScaleFactor({100, 100}), 3.0f);
}

TEST(LayoutTest, VerticalGroupStacksAndFitterGrowsTheContent) {
    UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    RectTransform* list = UiWorld::Element("List", canvas, {0, 0}, {300, 0});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = RectOffset();
    group->padding.top = 5;
    group->padding.left = 10;
    group->padding.right = 10;
    group->spacing = 4;
    list->gameObject()->AddComponent<ContentSizeFitter>();
    RectTransform* rows[3];
    for (int i = 0; i < 3; ++i) rows[i] = UiWorld::Element("Row" + std::to_string(i), list, {}, {50, 20.0f + i * 10});
    // Inactive, so its 500 units must not show up in the height checked below.
    UiWorld::Element("Hidden", list, {}, {50, 500})->gameObject()->SetActive(false);

    ui.events.LayoutAll();
    EXPECT_NEAR(list->size().y, 5 + 20 + 4 + 30 + 4 + 40, 1e-3f);
    const Rect L = list->screenRect();
    // Walks down from the list's top edge less its padding; the rows start 5, 29 and 63 below that
    // edge.
    float y = L.yMax() - 5;
    for (int i = 0; i < 3; ++i) {
        const Rect r = rows[i]->screenRect();
        EXPECT_NEAR(r.yMax(), y, 1e-3f) << i;
        EXPECT_NEAR(r.x, L.x + 10, 1e-3f) << i;
        EXPECT_NEAR(r.width, 280, 1e-3f) << i;  // width controlled by the group
        y -= r.height + 4;
    }
}

TEST(LayoutTest, GridFillsRowsFromTheTopLeft) {
    UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    RectTransform* grid = UiWorld::Element("Grid", canvas, {0, 0}, {330, 400});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 5};
    RectTransform* cells[5];
    for (int i = 0; i < 5; ++i) cells[i] = UiWorld::Element("C" + std::to_string(i), grid, {}, {1, 1});
    ui.events.LayoutAll();
    EXPECT_EQ(g->ColumnCount(5, 330), 3);  // 3 * 100 + 2 * 10 = 320 fits in 330
    const Rect G = grid->screenRect();
    ExpectRect(cells[0]->screenRect(), G.x, G.yMax() - 50, 100, 50);
    ExpectRect(cells[2]->screenRect(), G.x + 220, G.yMax() - 50, 100, 50);
    // Index 4 in three columns is column 1 of row 1: one cell and gap across, 110, and its lower
    // edge 50 + 5 + 50 below the top.
    ExpectRect(cells[4]->screenRect(), G.x + 110, G.yMax() - 105, 100, 50);
}

// A view 100 high over ten rows of 40, which leaves 300 to scroll. Members are initialised in the
// order declared, so ui must stay ahead of canvas and view, which are built from it.
struct ScrollFixture {
    UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    RectTransform* view = UiWorld::Element("Scroll", canvas, {0, 0}, {200, 100});
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    int clicks = 0;
    Button* firstRow = nullptr;

    explicit ScrollFixture(ScrollMovement movement) {
        view->gameObject()->AddComponent<Image>();
        view->gameObject()->AddComponent<RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = UiWorld::Element("Content", view, {}, {0, 0});
        // Anchored to the view's top edge with the pivot at its own top, so anchoredPosition.y is
        // 0 at the start of the list and grows as the content moves up.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->gameObject()->AddComponent<VerticalLayoutGroup>();
        content->gameObject()->AddComponent<ContentSizeFitter>();
        for (int i = 0; i < 10; ++i) {
            Button* b = UiWorld::MakeButton("Row" + std::to_string(i), content, {}, {200, 40}, i == 0 ? &clicks : nullptr);
            if (i == 0) firstRow = b;
        }
        scroll->content = content;
        scroll->movementType = movement;
        // Without inertia the content stays where the finger leaves it, so positions after a drag
        // can be checked exactly.
        scroll->inertia = false;
        ui.events.LayoutAll();
    }
};

TEST(LayoutTest, DraggingAScrollListMovesItAndCancelsTheRowClick) {
    ScrollFixture f(ScrollMovement::Clamped);
    EXPECT_NEAR(f.content->size().y, 400, 1e-3f);
    const Vector2 start = ScriptedPointer::CenterOf(f.firstRow->GetComponent<RectTransform>());
    f.ui.finger.Drag(start, start + Vector2{0, 60}, 6);
    f.ui.Frame();
    EXPECT_EQ(f.clicks, 0);  // the drag went to the scroll view, so the press on the row is void
    EXPECT_NEAR(f.content->anchoredPosition.y, 60, 1e-3f);
    // The position is 1 at the top and 0 at the bottom: 60 of the 300 gives 0.8.
    EXPECT_NEAR(f.scroll->verticalNormalizedPosition(), 1 - 60.0f / 300, 1e-3f);

    // Clamped: dragging past the end stops at the end.
    const Vector2 s2 = f.view->screenRect().center();
    f.ui.finger.Drag(s2, s2 + Vector2{0, 1000}, 4);
    f.ui.Frame();
    EXPECT_NEAR(f.content->anchoredPosition.y, 300, 1e-3f);
    EXPECT_NEAR(f.scroll->verticalNormalizedPosition(), 0, 1e-3f);
}

TEST(LayoutTest, ElasticListSpringsBackAfterRelease) {
    ScrollFixture f(ScrollMovement::Elastic);
    const Vector2 c = f.view->screenRect().center();
    f.ui.finger.Drag(c, c - Vector2{0, 80}, 4);  // pulled down past the top
    f.ui.Frame();
    EXPECT_LT(f.content->anchoredPosition.y, 0);
    // The spring needs time to pull the content back, and it only has to come within half a unit
    // of the top.
    for (int i = 0; i < 120; ++i) f.ui.Frame();
    EXPECT_NEAR(f.content->anchoredPosition.y, 0, 0.5f);
}

TEST(LayoutTest, ClickOnAScrollRowStillWorksWithoutDrag) {
    ScrollFixture f(ScrollMovement::Clamped);
    // The counterpart of the drag test: the same row, pressed and released in place, keeps its
    // click.
    f.ui.ClickAt(ScriptedPointer::CenterOf(f.firstRow->GetComponent<RectTransform>()));
    EXPECT_EQ(f.clicks, 1);
}

}  // namespace
