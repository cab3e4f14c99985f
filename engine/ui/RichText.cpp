/*
 * Turns markup into styled runs in three passes. Tokenize cuts the string into text and recognised
 * tags, Pair links each closing tag to its opening one, and ParseRichText walks the tokens with a
 * stack of styles. A tag that fails any check falls back to plain text, so bad markup is shown
 * rather than dropped. Tokens are views into the caller's string, which must outlive the parse;
 * the runs own copies.
 */
#include "engine/ui/RichText.h"

#include <charconv>
#include <optional>

namespace engine {

namespace {

enum class TagKind { Bold, Italic, Color, Size };

struct Token {
    std::string_view raw;
    bool isTag = false;
    bool closing = false;
    TagKind kind = TagKind::Bold;
    Color color;
    float size = 0;
    int partner = -1;  // index of the matching tag, or -1: shown as text
};

std::optional<Color> ParseColor(std::string_view v) {
    static const std::pair<std::string_view, Color> names[] = {
        {"black", {0, 0, 0, 1}},     {"white", {1, 1, 1, 1}},  {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},  {"lime", {0, 1, 0, 1}},   {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},    {"cyan", {0, 1, 1, 1}},   {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}}};
    // One pair of quotes around the value is allowed; the size check keeps a single quote
    // character from counting as both ends.
    if (!v.empty() && v.front() == '"' && v.size() >= 2 && v.back() == '"') v = v.substr(1, v.size() - 2);
    for (auto& [n, c] : names)
        if (v == n) return c;
    if (v.size() != 7 && v.size() != 9) return std::nullopt;
    if (v[0] != '#') return std::nullopt;
    float ch[4] = {0, 0, 0, 1};
    // Each step reads two hex digits after the '#', so nine characters also fill alpha while seven
    // leave it at 1. "#FF8000" gives 1, 128/255 and 0.
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
        unsigned value = 0;
        auto [p, ec] = std::from_chars(v.data() + 1 + i, v.data() + 3 + i, value, 16);
        // from_chars stops quietly at the first bad character, so the end pointer must be checked
        // too, or "1G" would pass as 1.
        if (ec != std::errc() || p != v.data() + 3 + i) return std::nullopt;
        ch[i / 2] = value / 255.0f;
    }
    return Color(ch[0], ch[1], ch[2], ch[3]);
}

// A tag token if `raw` (with its angle brackets) is one we know with a good value.
bool ReadTag(std::string_view raw, Token& t) {
    // Tokenize passes at least "<>", so cutting off both brackets can't underflow. On false, `t`
    // may be half filled and the caller drops it.
    std::string_view body = raw.substr(1, raw.size() - 2);
    t.closing = !body.empty() && body.front() == '/';
    if (t.closing) body.remove_prefix(1);
    const std::size_t eq = body.find('=');
    const std::string_view name = body.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : body.substr(eq + 1);
    const bool hasValue = eq != std::string_view::npos;
    if (t.closing && hasValue) return false;
    if (name == "b" || name == "i") {
        if (hasValue) return false;
        t.kind = name == "b" ? TagKind::Bold : TagKind::Italic;
        return true;
    }
    if (name == "color") {
        t.kind = TagKind::Color;
        if (t.closing) return true;
        auto c = ParseColor(value);
        if (!c) return false;
        t.color = *c;
        return true;
    }
    if (name == "size") {
        t.kind = TagKind::Size;
        if (t.closing) return true;
        int n = 0;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        // The whole value must be an integer from 1 to 500; "12px", "0" and an empty value all
        // make the tag plain text.
        if (ec != std::errc() || p != value.data() + value.size() || n <= 0 || n > 500) return false;
        t.size = static_cast<float>(n);
        return true;
    }
    return false;
}

std::vector<Token> Tokenize(std::string_view s) {
    std::vector<Token> out;
    // textStart marks the start of text not yet emitted. Rejected tags leave it alone, so they
    // join the text around them in one token.
    std::size_t textStart = 0, i = 0;
    auto flushText = [&](std::size_t end) {
        if (end > textStart) out.push_back({s.substr(textStart, end - textStart)});
    };
    constexpr std::string_view open = "<noparse>", close = "</noparse>";
    while (i < s.size()) {
        if (s[i] != '<') { ++i; continue; }
        if (s.substr(i, open.size()) == open) {
            const std::size_t end = s.find(close, i + open.size());
            // Without an end marker the opening one falls through to the tag check below, which
            // doesn't know the name, and so stays text.
            if (end != std::string_view::npos) {
                flushText(i);
                if (end > i + open.size()) out.push_back({s.substr(i + open.size(), end - i - open.size())});
                i = textStart = end + close.size();
                continue;
            }
        }
        const std::size_t close = s.find('>', i + 1);
        const std::size_t nextOpen = s.find('<', i + 1);
        // In "2 < 3 <b>x</b>" another '<' comes before the first '>', so only the first bracket is
        // skipped and the bold tag is still found.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            ++i;  // a lone '<' is text
            continue;
        }
        Token t;
        t.raw = s.substr(i, close - i + 1);
        if (ReadTag(t.raw, t)) {
            flushText(i);
            t.isTag = true;
            out.push_back(t);
            textStart = close + 1;
        }
        i = close + 1;
    }
    flushText(s.size());
    return out;
}

// Pairs each closing tag with the innermost open tag of its kind; a close that does not match
// the innermost open tag, and any tag left open, stays text.
void Pair(std::vector<Token>& tokens) {
    std::vector<int> stack;
    for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
        Token& t = tokens[i];
        if (!t.isTag) continue;
        if (!t.closing) {
            stack.push_back(i);
            continue;
        }
        // Only the top of the stack is compared, so pairs can't overlap. In "<b><i>x</b>" the open
        // italic tag blocks the bold close, and all three tags stay text.
        if (!stack.empty() && tokens[stack.back()].kind == t.kind) {
            t.partner = stack.back();
            tokens[stack.back()].partner = i;
            stack.pop_back();
        }
    }
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base) {
    std::vector<Token> tokens = Tokenize(text);
    Pair(tokens);
    std::vector<TextRun> runs;
    std::vector<TextStyle> styles{base};
    auto emit = [&](std::string_view s) {
        if (s.empty()) return;
        // Merging here joins text split by noparse or by tags that changed nothing, which keeps
        // the rule that neighbouring runs differ in style.
        if (!runs.empty() && runs.back().style == styles.back()) runs.back().text += s;
        else runs.push_back({std::string(s), styles.back()});
    };
    for (const Token& t : tokens) {
        if (!t.isTag || t.partner < 0) {
            emit(t.raw);
            continue;
        }
        if (t.closing) {
            // Pairs are strictly nested, so the top style is the one this tag's partner pushed.
            // Popping it restores the style from before that tag, including an outer colour or
            // size.
            if (styles.size() > 1) styles.pop_back();
            continue;
        }
        // Starts from a copy of the current style, so nested tags add up: a size inside bold stays
        // bold.
        TextStyle s = styles.back();
        switch (t.kind) {
            case TagKind::Bold: s.bold = true; break;
            case TagKind::Italic: s.italic = true; break;
            case TagKind::Color: s.color = t.color; break;
            case TagKind::Size: s.size = t.size; break;
        }
        styles.push_back(s);
    }
    return runs;
}

// The base style can be a default one, since only the text of the runs is kept.
std::string StripRichText(std::string_view text) {
    std::string out;
    for (const TextRun& r : ParseRichText(text, TextStyle{})) out += r.text;
    return out;
}

// Each '<' alone in a noparse pair: the text inside can never hold the pair's end.
std::string EscapeRichText(std::string_view text) {
    // "a<b" becomes "a<noparse><</noparse>b", which parses back to "a<b" as a single run. A lone
    // '>' needs no escape because a tag has to begin with '<'.
    std::string out;
    for (char c : text) {
        if (c == '<') out += "<noparse><</noparse>";
        else out += c;
    }
    return out;
}

}  // namespace engine
