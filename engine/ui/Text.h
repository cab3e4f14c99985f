// A label: text in a font, size, colour and alignment, with optional rich-text markup.
#pragma once
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldItalic };

class Text final : public Graphic {
    ENGINE_COMPONENT(Text, Graphic)

    std::string text;
    std::string font = "DejaVuSans";  // a font family the renderer knows; both families draw Cyrillic
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    float lineSpacing = 1;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    Text() { color = Color(0.196f, 0.196f, 0.196f, 1); }

    TextStyle baseStyle() const;
    // The styled runs to draw: parsed markup when rich text is on, else the plain text.
    std::vector<TextRun> Runs() const;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::FontStyle, {{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldItalic", 3}})
