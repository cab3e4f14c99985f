// Rich-text markup of labels and chat lines: <b>, <i>, <color=#RRGGBB[AA]> or a colour name,
// <size=N>, nested. A tag without its partner, an unknown tag or a bad value stays as text;
// whatever stands between <noparse> and </noparse> is text too.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

struct TextStyle {
    Color color = Color::black();
    bool bold = false;
    bool italic = false;
    float size = 14;
    bool operator==(const TextStyle&) const = default;
};

struct TextRun {
    std::string text;
    TextStyle style;
};

// Runs of text with one style each, in order; adjacent runs of the same style are merged.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base);
// The text without its (well-formed) tags.
std::string StripRichText(std::string_view text);
// `text` as it reads, to be put into markup: none of its '<' opens a tag.
std::string EscapeRichText(std::string_view text);

}  // namespace engine
