// A picture from a PNG asset (or a flat colour without one), optionally filled in part:
// horizontal, vertical or radial fill by `fillAmount`.
#pragma once
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImageFill.h"

namespace engine {

enum class ImageType { Simple, Filled };

class Image final : public Graphic {
    ENGINE_COMPONENT(Image, Graphic)

    AssetRef sprite;  // PNG under assets/; empty draws the colour alone
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void SetFillAmount(float v);
    // Where a picture of `spriteSize` pixels is drawn in `rect`: the whole rectangle, or with
    // `preserveAspect` the largest centred part of the picture's shape.
    Rect DrawRect(const Rect& rect, Vector2 spriteSize) const;
    // The covered part of `rect` as triangles (the whole rectangle when not filled).
    std::vector<FillTriangle> Geometry(const Rect& rect) const;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ImageType, {{"Simple", 0}, {"Filled", 1}})
ENGINE_ENUM_NAMES(engine::FillMethod, {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}})
