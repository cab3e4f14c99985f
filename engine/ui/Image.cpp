/*
 * Works out where a picture is drawn and which triangles cover it. The fill fields matter only for
 * the filled type, whose shape comes from BuildFill.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Mathf.h"

namespace engine {

ENGINE_REGISTER(Image) {
    t.Field("sprite", &Image::sprite);
    t.Field("type", &Image::type);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillOrigin", &Image::fillOrigin).Range(0, 3);
    t.Field("fillAmount", &Image::fillAmount).Range(0, 1);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("preserveAspect", &Image::preserveAspect);
}

// Values above 1 (a fuel gauge over its maximum) show full, as do the drawn triangles.
void Image::SetFillAmount(float v) { fillAmount = Mathf::Clamp01(v); }

Rect Image::DrawRect(const Rect& rect, Vector2 spriteSize) const {
    if (!preserveAspect || spriteSize.x <= 0 || spriteSize.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    // The tighter axis sets the scale: a 200 by 100 sprite in a 100 by 100 rectangle gets 0.5, so
    // it is drawn 100 by 50 with 25 free below and above.
    const float scale = std::min(rect.width / spriteSize.x, rect.height / spriteSize.y);
    const float w = spriteSize.x * scale, h = spriteSize.y * scale;
    return Rect(rect.x + (rect.width - w) / 2, rect.y + (rect.height - h) / 2, w, h);
}

std::vector<FillTriangle> Image::Geometry(const Rect& rect) const {
    if (type == ImageType::Filled) return BuildFill(rect, fillMethod, fillOrigin, fillAmount, fillClockwise);
    // A horizontal fill of 1 is the whole rectangle, so unfilled images share the same path.
    return BuildFill(rect, FillMethod::Horizontal, 0, 1, true);
}

}  // namespace engine
