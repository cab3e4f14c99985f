/*
 * Turns a canvas's object tree into a flat list of nodes in drawing order. The walk starts from
 * the screen rectangle and goes parent before child, handing down by value a frame for placement
 * and a state for alpha, input switches and clipping, so siblings cannot affect each other through
 * them. At each element it applies the group, places the rectangle, records the node, and only
 * then arranges and visits the active children. The scale factor must be set before the walk,
 * because the root size is divided by it.
 */
#include "engine/ui/CanvasLayout.h"

#include <algorithm>
#include <deque>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

// What a child needs to place itself: the rectangle is in the parent's own units, the pivot in
// screen pixels, and the scale turns the one into the other.
struct Frame {
    Rect rect;           // parent's rectangle relative to its pivot
    Vector2 screenPivot;
    Vector2 scale{1, 1};
};

struct State {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;
};

// The first match of each kind on an object, or null; for a mask its presence is enough.
struct Parts {
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    LayoutGroup* layout = nullptr;
    ContentSizeFitter* fitter = nullptr;
    Selectable* selectable = nullptr;
    bool mask = false;
};

// One pass over the components, matching by reflected type (cheaper than failed dynamic casts).
Parts Scan(GameObject* o) {
    // Looked up once and kept, as this runs for each active object at every layout.
    static const TypeInfo& rectType = RectTransform::StaticType();
    static const TypeInfo& graphicType = Graphic::StaticType();
    static const TypeInfo& groupType = CanvasGroup::StaticType();
    static const TypeInfo& layoutType = LayoutGroup::StaticType();
    static const TypeInfo& fitterType = ContentSizeFitter::StaticType();
    static const TypeInfo& maskType = RectMask2D::StaticType();
    static const TypeInfo& selectableType = Selectable::StaticType();
    Parts p;
    for (auto& up : o->components()) {
        Component* c = up.get();
        if (c->isDestroyed()) continue;
        const TypeInfo& t = c->GetTypeInfo();
        if (&t == &rectType) {
            // Taken before the enabled test below, so that test does not apply to the rectangle.
            if (!p.rect) p.rect = static_cast<RectTransform*>(c);
            continue;
        }
        if (!c->isActiveAndEnabled()) continue;
        if (!p.graphic && t.IsA(graphicType)) p.graphic = static_cast<Graphic*>(c);
        else if (!p.group && &t == &groupType) p.group = static_cast<CanvasGroup*>(c);
        else if (!p.layout && t.IsA(layoutType)) p.layout = static_cast<LayoutGroup*>(c);
        else if (!p.fitter && &t == &fitterType) p.fitter = static_cast<ContentSizeFitter*>(c);
        else if (&t == &maskType) p.mask = true;
        else if (!p.selectable && t.IsA(selectableType)) p.selectable = static_cast<Selectable*>(c);
    }
    return p;
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Areas that do not overlap give a size of 0 instead of a negative one: spans 0 to 10 and 20
    // to 30 yield x 20, width 0.
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

class Layouter {
public:
    Layouter(Canvas& c) : canvas_(c), nodes_(c.MutableNodes()) {}

    void Root(Vector2 screen) {
        const float s = canvas_.scaleFactor();
        const Vector2 size = screen / s;
        Frame f;
        // Centred on the origin: a 2560 x 1440 screen at scale 2 gives 1280 x 720 units starting
        // at -640, -360, with the pivot at pixel 1280, 720.
        f.rect = Rect(-size.x / 2, -size.y / 2, size.x, size.y);
        f.screenPivot = screen / 2;
        f.scale = {s, s};
        GameObject* o = canvas_.gameObject();
        Parts p = Scan(o);
        State st;
        // The canvas's own rectangle is the screen, whatever its fields say.
        if (p.rect) p.rect->SetLayout(f.rect, f.screenPivot, f.scale, &canvas_);
        Visit(o, p, f, st, 0, /*root=*/true);
    }

private:
    void Visit(GameObject* o, const Parts& p, Frame f, State st, int depth, bool root) {
        if (p.group) {
            // Forgets the alpha and switches from above but keeps the clip, so such a group still
            // stays inside its masks. Its own values are applied next.
            if (p.group->ignoreParentGroups) st = State{1, true, true, st.clipped, st.clip};
            st.alpha *= p.group->alpha;
            st.interactable = st.interactable && p.group->interactable;
            st.blocksRaycasts = st.blocksRaycasts && p.group->blocksRaycasts;
        }
        // An object without a rectangle adds no node and passes the parent's frame on, yet its
        // group still counts for its children. The root was already laid out, so its frame is read
        // back.
        if (p.rect && !root) f = Place(o, p, f);
        else if (p.rect) f = Frame{p.rect->rect(), p.rect->screenPivot(), p.rect->screenScale()};
        // Pushed before the children, which puts them on top, and before the mask below, so a mask
        // clips its descendants and not its own graphic.
        if (p.rect) nodes_.push_back({p.rect, p.graphic, st.alpha, st.interactable, st.blocksRaycasts, st.clipped, st.clip, depth});
        if (p.selectable) p.selectable->RefreshTint(st.interactable);
        if (p.mask && p.rect) {
            // Nested masks narrow the clip to the area they share.
            st.clip = st.clipped ? Intersect(st.clip, p.rect->screenRect()) : p.rect->screenRect();
            st.clipped = true;
        }
        const auto& kids = o->transform()->children();
        if (scratch_.size() <= static_cast<std::size_t>(depth)) scratch_.resize(depth + 1);
        // Each depth has its own slot: the deeper visits fill later ones, and a sibling reuses
        // this one only after the loop at the end has finished.
        auto& children = scratch_[depth];
        children.clear();
        for (Transform* t : kids) {
            GameObject* c = t->gameObject();
            if (c->activeInHierarchy()) children.emplace_back(c, Scan(c));
        }
        if (p.layout && p.rect) {
            std::vector<RectTransform*> rects;
            for (auto& [c, cp] : children)
                if (cp.rect) rects.push_back(cp.rect);
            // Runs before the children are visited, so Place reads whatever values the group
            // leaves in their rectangles.
            p.layout->Arrange(rects, p.rect->size());
        }
        for (auto& [c, cp] : children) Visit(c, cp, f, st, depth + 1, false);
    }

    // Anchors are fractions of the parent's rectangle. With parent x -640 and width 1280, both
    // anchors at 1 give 640; an anchored position of -100 puts the pivot at 540, and with scale 2
    // and the parent's pivot at pixel 1280 that is pixel 2360.
    Frame Place(GameObject* o, const Parts& p, const Frame& parent) {
        RectTransform* rt = p.rect;
        const Rect& P = parent.rect;
        const Vector2 aMin{P.x + P.width * rt->anchorMin.x, P.y + P.height * rt->anchorMin.y};
        const Vector2 aMax{P.x + P.width * rt->anchorMax.x, P.y + P.height * rt->anchorMax.y};
        // Fitting changes sizeDelta, so it has to come before the size is computed.
        if (p.fitter && p.layout) Fit(o, p, aMax - aMin);
        const Vector2 size = (aMax - aMin) + rt->sizeDelta;
        const Vector2 pivotPos{aMin.x + (aMax.x - aMin.x) * rt->pivot.x + rt->anchoredPosition.x,
                               aMin.y + (aMax.y - aMin.y) * rt->pivot.y + rt->anchoredPosition.y};
        const Rect local(-size.x * rt->pivot.x, -size.y * rt->pivot.y, size.x, size.y);
        const Vector3 ls = o->transform()->localScale();
        Frame f;
        f.rect = local;
        // The element's own scale applies to its contents; its pivot position uses the parent's
        // scale alone.
        f.scale = {parent.scale.x * ls.x, parent.scale.y * ls.y};
        f.screenPivot = {parent.screenPivot.x + pivotPos.x * parent.scale.x,
                         parent.screenPivot.y + pivotPos.y * parent.scale.y};
        rt->SetLayout(local, f.screenPivot, f.scale, &canvas_);
        return f;
    }

    // A content size fitter sets the size its layout group asks for, before the children are placed.
    void Fit(GameObject* o, const Parts& p, Vector2 anchorExtent) {
        std::vector<RectTransform*> rects;
        for (Transform* t : o->transform()->children())
            if (t->gameObject()->activeInHierarchy())
                if (auto* r = t->gameObject()->GetComponent<RectTransform>()) rects.push_back(r);
        RectTransform* rt = p.rect;
        const Vector2 current = anchorExtent + rt->sizeDelta;
        const Vector2 want = p.layout->PreferredSize(rects, current);
        // Size is anchor extent plus sizeDelta, so the extent is taken off: wanting 300 over an
        // extent of 200 stores 100. The stored value stays on the element for later layouts.
        if (p.fitter->horizontalFit == FitMode::PreferredSize) rt->sizeDelta.x = want.x - anchorExtent.x;
        if (p.fitter->verticalFit == FitMode::PreferredSize) rt->sizeDelta.y = want.y - anchorExtent.y;
    }

    Canvas& canvas_;
    std::vector<CanvasNode>& nodes_;
    // Children of each depth being visited; a deque keeps them in place while deeper ones are added.
    std::deque<std::vector<std::pair<GameObject*, Parts>>> scratch_;
};

}  // namespace

namespace CanvasLayout {
void Layout(Canvas& canvas, Vector2 screen) {
    // The scale comes first since Root reads it back, and the old nodes are cleared because the
    // walk only appends.
    canvas.SetScreen(screen, canvas.ComputeScaleFactor(screen));
    canvas.MutableNodes().clear();
    Layouter(canvas).Root(screen);
}
}  // namespace CanvasLayout

}  // namespace engine
