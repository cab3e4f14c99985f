// Lines of styled runs placed in a rectangle: wrapping at spaces, explicit line breaks,
// alignment. Glyph widths come from a measure, so layout is testable without a font.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RichText.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class ITextMeasure {
public:
    virtual ~ITextMeasure() = default;
    virtual float Advance(std::uint32_t codepoint, const TextStyle& style) const = 0;
    virtual float LineHeight(float size) const = 0;
};

struct PlacedRun {
    std::string text;
    TextStyle style;
    float x = 0;     // from the rectangle's left edge
    float top = 0;   // from the rectangle's top edge, downwards
    float width = 0;
    int line = 0;
};

struct TextLayoutResult {
    std::vector<PlacedRun> runs;
    int lineCount = 0;
    float width = 0;   // of the widest line
    float height = 0;
};

struct TextLayoutSettings {
    float width = 0;
    float height = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    float lineSpacing = 1;
};

TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings, const ITextMeasure& measure);

}  // namespace engine

ENGINE_ENUM_NAMES(engine::TextAnchor, {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
                                        {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6},
                                        {"LowerCenter", 7}, {"LowerRight", 8}})
ENGINE_ENUM_NAMES(engine::HorizontalWrapMode, {{"Wrap", 0}, {"Overflow", 1}})
ENGINE_ENUM_NAMES(engine::VerticalWrapMode, {{"Truncate", 0}, {"Overflow", 1}})
