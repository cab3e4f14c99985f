/*
 * Registers a label's fields for reflection and turns its text and settings into styled runs, with
 * one base style behind both the rich-text and the plain path.
 */
#include "engine/ui/Text.h"

namespace engine {

ENGINE_REGISTER(Text) {
    t.Field("text", &Text::text);
    t.Field("font", &Text::font);
    t.Field("fontSize", &Text::fontSize).Range(1, 500);
    t.Field("fontStyle", &Text::fontStyle);
    t.Field("alignment", &Text::alignment);
    t.Field("supportRichText", &Text::supportRichText);
    t.Field("lineSpacing", &Text::lineSpacing).Range(0, 10);
    t.Field("horizontalOverflow", &Text::horizontalOverflow);
    t.Field("verticalOverflow", &Text::verticalOverflow);
}

TextStyle Text::baseStyle() const {
    TextStyle s;
    s.color = color;
    s.size = static_cast<float>(fontSize);
    s.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldItalic;
    s.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldItalic;
    return s;
}

std::vector<TextRun> Text::Runs() const {
    if (supportRichText) return ParseRichText(text, baseStyle());
    // Plain empty text gives no runs, for which LayoutText takes a base size of 14.
    if (text.empty()) return {};
    return {TextRun{text, baseStyle()}};
}

}  // namespace engine
