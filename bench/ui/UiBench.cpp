// Layout and hit testing of a busy canvas: 500 widgets in panels, a scroll list and a grid,
// laid out and raycast at several points each frame as the event system does.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace engine;

RectTransform* Element(const std::string& name, Component* parent, Vector2 pos, Vector2 size) {
    auto* rt = GameObject::Create(name, parent->transform())->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

// A button is two widgets: its image and its label.
int AddButton(Component* parent, int i, Vector2 pos, Vector2 size) {
    // The return value counts the widgets made, so callers add it to their running total.
    RectTransform* rt = Element("Button" + std::to_string(i), parent, pos, size);
    rt->gameObject()->AddComponent<Image>();
    rt->gameObject()->AddComponent<Button>();
    Text* t = Element("Label", rt, {}, size)->gameObject()->AddComponent<Text>();
    t->text = "Item " + std::to_string(i);
    // The label is as large as its button, so it is taken out of raycasting and does not compete
    // with the image for the same points.
    t->raycastTarget = false;
    return 2;
}

// Member order matters: the world must exist before the scope that makes it current, and is
// destroyed after it. GameObject::Create is given no world, so the constructor relies on that
// scope. The widget total comes to 497: 220 in the panels, 142 in the scroll list and 135 in the
// grid, with the canvas root left out.
struct BusyCanvas {
    World world;
    WorldScope scope{world};
    UiEventSystem& events = UiEventSystem::Of(world);
    int widgets = 0;

    BusyCanvas() {
        events.SetScreenSize({1920, 1080});
        GameObject* root = GameObject::Create("Canvas");
        root->AddComponent<RectTransform>();
        Canvas* canvas = root->AddComponent<Canvas>();
        // HUD: 20 panels of 5 buttons each (200 widgets + 20 panels).
        for (int p = 0; p < 20; ++p) {
            // Ten columns 170 apart leave a gap of 10 between panels 160 wide, in two rows at y
            // 400 and -400. Panel 13 is column 3 of the second row: x = -800 + 3 * 170 = -290, y =
            // -400.
            RectTransform* panel = Element("Panel", canvas, {-800.0f + (p % 10) * 170, p < 10 ? 400.0f : -400.0f}, {160, 200});
            panel->gameObject()->AddComponent<Image>();
            panel->gameObject()->AddComponent<CanvasGroup>();
            ++widgets;
            for (int b = 0; b < 5; ++b) widgets += AddButton(panel, b, {0, 80.0f - b * 40}, {150, 36});
        }
        // A scroll list of 70 rows (140 widgets).
        RectTransform* view = Element("Scroll", canvas, {-300, 0}, {400, 500});
        view->gameObject()->AddComponent<Image>();
        view->gameObject()->AddComponent<RectMask2D>();
        auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
        RectTransform* content = Element("Content", view, {}, {});
        // The x anchors span 0 to 1, so the content follows the view's width. Both y anchors and
        // the pivot sit at 1, so a change in height leaves that edge in place.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->gameObject()->AddComponent<VerticalLayoutGroup>();
        content->gameObject()->AddComponent<ContentSizeFitter>();
        scroll->content = content;
        widgets += 2;
        // Rows get no position because the layout group places them. Before any spacing, 70 rows
        // of 40 are 2800 high against a view of 500, so most lie outside it.
        for (int i = 0; i < 70; ++i) widgets += AddButton(content, i, {}, {400, 40});
        // A shop grid of 67 cells (134 widgets).
        RectTransform* grid = Element("Grid", canvas, {400, 0}, {600, 600});
        auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
        g->cellSize = {90, 60};
        g->spacing = {8, 8};
        ++widgets;
        for (int i = 0; i < 67; ++i) widgets += AddButton(grid, i, {}, {90, 60});
    }
};

void BM_LayoutAndHitTest500(benchmark::State& state) {
    BusyCanvas c;
    const Vector2 points[] = {{100, 100}, {960, 540}, {700, 600}, {1400, 500}, {1800, 1000}};
    int hits = 0;
    for (auto _ : state) {
        c.events.LayoutAll();
        // Summing the hits and handing the sum to DoNotOptimize keeps the compiler from dropping
        // the raycasts.
        for (Vector2 p : points) hits += c.events.Raycast(p) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["widgets"] = c.widgets;
}
BENCHMARK(BM_LayoutAndHitTest500)->Unit(benchmark::kMicrosecond);

void BM_LayoutOnly500(benchmark::State& state) {
    BusyCanvas c;
    for (auto _ : state) c.events.LayoutAll();
    state.counters["widgets"] = c.widgets;
}
BENCHMARK(BM_LayoutOnly500)->Unit(benchmark::kMicrosecond);

void BM_HitTest500(benchmark::State& state) {
    BusyCanvas c;
    // The timed loop never lays out, so the rectangles it tests must be computed here first.
    c.events.LayoutAll();
    Vector2 p{0, 0};
    for (auto _ : state) {
        // x returns to 0 after 1924 (53 values) and y after 1081 (48 values). The two cycles share
        // no factor, so 2544 different points are tested before the sweep repeats.
        p.x = p.x > 1900 ? 0 : p.x + 37;
        p.y = p.y > 1060 ? 0 : p.y + 23;
        benchmark::DoNotOptimize(c.events.RaycastAll(p));
    }
}
BENCHMARK(BM_HitTest500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
