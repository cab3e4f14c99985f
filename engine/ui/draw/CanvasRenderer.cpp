/*
 * Turns laid-out canvases into draw-list commands, flipping from the canvas's upward y to ImGui's
 * downward y on the way. Draw lays the canvases out first, because the nodes and rectangles it
 * reads come from that pass, then emits them from the lowest sorting order up so that later ones
 * cover earlier ones. DrawNode handles one graphic, as an image or as text, inside its own clip
 * rectangle. The debug overlay goes last and so lies on top.
 */
#include "engine/ui/draw/CanvasRenderer.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DebugOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/draw/UiFonts.h"

namespace engine {

namespace {
ImU32 ToU32(Color c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a < 0 ? 0 : (c.a > 1 ? 1 : c.a)));
}

// Sideways shift per pixel of height: a vertex 20 pixels above the baseline moves 4 to the right,
// one below it moves left.
constexpr float ItalicSlant = 0.2f;

// Draws one run of text; italics lean the quads of the glyphs just added.
void AddRun(ImDrawList& list, ImFont* font, float size, ImVec2 pos, ImU32 col, const std::string& text, bool italic) {
    // Taken before AddText, so that only this run's vertices are slanted and not those already in
    // the list.
    const int first = list.VtxBuffer.Size;
    list.AddText(font, size, pos, col, text.data(), text.data() + text.size());
    if (!italic) return;
    const float baseline = pos.y + size;
    for (int i = first; i < list.VtxBuffer.Size; ++i) list.VtxBuffer[i].pos.x += (baseline - list.VtxBuffer[i].pos.y) * ItalicSlant;
}
}  // namespace

void CanvasRenderer::Draw(World& world, ImDrawList& list, float time) {
    WorldScope scope(world);
    UiEventSystem& es = UiEventSystem::Of(world);
    es.LayoutAll();
    const float h = es.screenSize().y;
    for (Canvas* c : es.CanvasesInDrawOrder())
        for (const CanvasNode& n : c->nodes()) DrawNode(n, list, h, time);
    DrawOverlay(list);
}

void CanvasRenderer::DrawNode(const CanvasNode& n, ImDrawList& list, float H, float time) {
    Graphic* g = n.graphic;
    if (!g || !g->isActiveAndEnabled()) return;
    Color col = g->drawColor();
    col.a *= n.alpha;
    // Leaves before the clip rectangle is pushed, so push and pop stay paired.
    if (col.a <= 0.001f) return;
    const Rect r = n.rect->screenRect();
    // The upper edge in canvas terms becomes the smaller y: with H 720, a clip from y 100 to 300
    // runs from 420 to 620. The final true intersects it with the clip already in force.
    if (n.clipped) list.PushClipRect(ImVec2(n.clip.x, H - n.clip.yMax()), ImVec2(n.clip.xMax(), H - n.clip.y), true);

    if (auto* img = dynamic_cast<Image*>(g)) {
        const SpriteTexture sprite = img->sprite.empty() || !texture_ ? SpriteTexture{} : texture_(img->sprite.id);
        void* tex = sprite.texture;
        const auto tris = img->Geometry(tex ? img->DrawRect(r, sprite.size) : r);
        // Without a picture every vertex samples this one point, so white_ has to be a texture
        // that is white there; the vertex colour then shows unchanged.
        const ImVec2 white = list._Data->TexUvWhitePixel;
        list.PushTextureID(tex ? tex : white_);
        // Must match what the loop writes, three indices and three vertices per triangle: 4
        // triangles reserve 12 of each.
        list.PrimReserve(static_cast<int>(tris.size()) * 3, static_cast<int>(tris.size()) * 3);
        const ImU32 c = ToU32(col);
        for (const FillTriangle& t : tris) {
            // Read before the vertices are written, because PrimWriteVtx advances this counter;
            // base is thus the first of the three that follow.
            const ImDrawIdx base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
            list.PrimWriteIdx(base);
            list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1));
            list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 2));
            for (const FillVertex& v : t.v) {
                // Pictures have their first row at the top; the canvas counts y upwards.
                const ImVec2 uv = tex ? ImVec2(v.uv.x, 1 - v.uv.y) : white;
                list.PrimWriteVtx(ImVec2(v.position.x, H - v.position.y), uv, c);
            }
        }
        list.PopTextureID();
    } else if (auto* text = dynamic_cast<Text*>(g)) {
        const float scale = n.rect->screenScale().y;
        std::vector<TextRun> runs = text->Runs();
        // Scales the local copy of the runs to screen pixels, the unit of the width and height
        // given to the layout.
        for (TextRun& run : runs) run.style.size *= scale;
        TextLayoutSettings s;
        s.width = r.width;
        s.height = r.height;
        s.alignment = text->alignment;
        s.horizontalOverflow = text->horizontalOverflow;
        s.verticalOverflow = text->verticalOverflow;
        s.lineSpacing = text->lineSpacing;
        // Measures with the same fonts that draw the runs below, so the computed advances fit the
        // glyphs.
        ImFontMeasure measure(fonts_, text->font);
        const TextLayoutResult laid = LayoutText(runs, s, measure);
        const Color tint = g->tint();
        // Runs carry their own colours, so tint and alpha are applied to each run instead of using
        // col, which the caret takes.
        const float alpha = g->canvasAlpha() * n.alpha;
        float caretX = r.x, caretTop = H - r.yMax();
        for (const PlacedRun& p : laid.runs) {
            ImFont* font = fonts_.Get(text->font, p.style.bold);
            // Leaves the loop but not the method, so the clip rectangle is still popped.
            if (!font) break;
            Color c = p.style.color * tint;
            c.a *= alpha;
            const ImVec2 pos(r.x + p.x, H - r.yMax() + p.top);
            AddRun(list, font, p.style.size, pos, ToU32(c), p.text, p.style.italic);
            // After the loop this is the right end of the last placed run, where the caret goes.
            caretX = pos.x + p.width;
            caretTop = pos.y;
        }
        // The caret of a focused input field, blinking twice a second.
        if (auto* field = text->GetComponentInParent<InputField>();
            field && field->isFocused() && field->textComponent.get() == text && static_cast<int>(time * 2) % 2 == 0) {
            const float size = text->fontSize * scale;
            // With no run to follow, the caret is centred in height: a rectangle 40 high and size
            // 20 put it 10 below the top.
            if (laid.runs.empty()) caretTop = H - r.yMax() + (r.height - size) / 2;
            list.AddLine(ImVec2(caretX + 1, caretTop), ImVec2(caretX + 1, caretTop + size * 1.1f), ToU32(col), 2);
        }
    }
    if (n.clipped) list.PopClipRect();
}

void CanvasRenderer::DrawOverlay(ImDrawList& list) {
    ImFont* font = fonts_.Get("DejaVuSans", false);
    if (!font) return;
    // Overlay rectangles already count y downwards from the top, so they are not flipped.
    for (const OverlayItem& it : DebugOverlay::Items()) {
        const ImVec2 a(it.rect.x, it.rect.y), b(it.rect.xMax(), it.rect.yMax());
        if (it.boxed) list.AddRectFilled(a, b, IM_COL32(30, 30, 30, 200), 4);
        const ImVec2 size = font->CalcTextSizeA(it.fontSize, FLT_MAX, 0, it.text.c_str());
        // Boxed text is centred across its box, other text starts at the left edge.
        const float x = it.boxed ? a.x + (it.rect.width - size.x) / 2 : a.x;
        const float y = a.y + (it.rect.height - size.y) / 2;
        list.AddText(font, it.fontSize, ImVec2(x, y), ToU32(it.color), it.text.c_str());
    }
}

}  // namespace engine
