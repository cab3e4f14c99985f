/*
 * Turns styled runs into positioned ones in four steps. Split cuts the runs into words, spaces and
 * newlines; LayoutText then fills lines with these pieces, drops lines that pass the height, and
 * places the rest by the alignment. Widths are summed from the measure's advances, one code point
 * at a time. Comparisons with the box allow 0.01 extra, so rounding in those sums doesn't push out
 * text that fits exactly.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Utf8.h"

namespace engine {

namespace {

enum class PieceKind { Word, Space, Newline };

struct Piece {
    std::string text;
    TextStyle style;
    float width = 0;
    PieceKind kind = PieceKind::Word;
    bool joinsPrevious = false;  // a word fragment glued to the one before (style change inside a word)
};

// Neighbouring characters of the same kind and style share a piece, even across runs; each newline
// stays a piece of its own, so two in a row give an empty line.
std::vector<Piece> Split(const std::vector<TextRun>& runs, const ITextMeasure& m) {
    std::vector<Piece> out;
    bool lastWasWord = false;
    for (const TextRun& run : runs) {
        std::size_t pos = 0;
        while (pos < run.text.size()) {
            const std::size_t start = pos;
            const std::uint32_t cp = utf8::Next(run.text, pos);
            const PieceKind kind = cp == '\n' ? PieceKind::Newline : (cp == ' ' || cp == '\t') ? PieceKind::Space : PieceKind::Word;
            // A tab is as wide as a space, though the piece keeps the tab character in its text.
            const float w = kind == PieceKind::Newline ? 0 : m.Advance(cp == '\t' ? ' ' : cp, run.style);
            const std::string_view ch(run.text.data() + start, pos - start);
            Piece* last = out.empty() ? nullptr : &out.back();
            if (kind == PieceKind::Word && last && last->kind == PieceKind::Word && last->style == run.style) {
                last->text += ch;
                last->width += w;
            } else if (kind == PieceKind::Space && last && last->kind == PieceKind::Space && last->style == run.style) {
                last->text += ch;
                last->width += w;
            } else {
                Piece p{std::string(ch), run.style, w, kind};
                // lastWasWord outlives the run loop, so a word whose style changes midway, such as
                // "Bo" then a bold "ld", gives two pieces with the second one joined. Wrapping
                // then treats them as one word.
                p.joinsPrevious = kind == PieceKind::Word && lastWasWord;
                out.push_back(std::move(p));
            }
            lastWasWord = kind == PieceKind::Word;
        }
    }
    return out;
}

struct Line {
    std::vector<Piece> pieces;
    float width = 0;
    float height = 0;
};

// Width without the trailing spaces, which should neither shift aligned text nor count as content
// when a line is tested for wrapping.
float TrimmedWidth(const Line& l) {
    float w = l.width;
    for (auto it = l.pieces.rbegin(); it != l.pieces.rend() && it->kind == PieceKind::Space; ++it) w -= it->width;
    return w;
}

}  // namespace

TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& s, const ITextMeasure& m) {
    const std::vector<Piece> pieces = Split(runs, m);
    // Without a positive width there is nothing to wrap against, so lines then end just at
    // explicit newlines.
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap && s.width > 0;
    std::vector<Line> lines(1);
    auto newLine = [&] { lines.emplace_back(); };
    auto put = [&](const Piece& p) {
        lines.back().pieces.push_back(p);
        lines.back().width += p.width;
    };
    for (std::size_t i = 0; i < pieces.size();) {
        const Piece& p = pieces[i];
        if (p.kind == PieceKind::Newline) { newLine(); ++i; continue; }
        if (p.kind == PieceKind::Space) {
            if (!lines.back().pieces.empty() || !wrap) put(p);  // a wrapped line starts without its space
            ++i;
            continue;
        }
        // A whole word, maybe made of several styled fragments.
        std::size_t end = i + 1;
        float wordWidth = p.width;
        while (end < pieces.size() && pieces[end].kind == PieceKind::Word && pieces[end].joinsPrevious)
            wordWidth += pieces[end++].width;
        // The line's trailing spaces count here: in a box 100 wide, a line of 60 with its space
        // and a word of 45 make 105, so the word moves down. A line with no visible content is not
        // left behind, as a new one would offer no more room.
        if (wrap && TrimmedWidth(lines.back()) > 0 && lines.back().width + wordWidth > s.width + 0.01f) {
            while (!lines.back().pieces.empty() && lines.back().pieces.back().kind == PieceKind::Space) {
                lines.back().width -= lines.back().pieces.back().width;
                lines.back().pieces.pop_back();
            }
            newLine();
        }
        for (std::size_t k = i; k < end; ++k) {
            const Piece& frag = pieces[k];
            if (!wrap || lines.back().width + frag.width <= s.width + 0.01f) { put(frag); continue; }
            // A word wider than the whole line breaks between characters.
            std::size_t pos = 0;
            while (pos < frag.text.size()) {
                const std::size_t start = pos;
                const std::uint32_t cp = utf8::Next(frag.text, pos);
                const float w = m.Advance(cp, frag.style);
                // The width > 0 test lets a character wider than the box stand alone instead of
                // leaving an empty line before it. In a box 30 wide with characters of 12, two fit
                // (24) and the third (36) starts a new line.
                if (lines.back().width + w > s.width + 0.01f && lines.back().width > 0) newLine();
                Piece c{frag.text.substr(start, pos - start), frag.style, w, PieceKind::Word};
                Line& l = lines.back();
                if (!l.pieces.empty() && l.pieces.back().kind == PieceKind::Word && l.pieces.back().style == c.style) {
                    l.pieces.back().text += c.text;
                    l.pieces.back().width += w;
                    l.width += w;
                } else {
                    put(c);
                }
            }
        }
        i = end;
    }

    const float baseSize = runs.empty() ? 14 : runs.front().style.size;
    TextLayoutResult r;
    float total = 0;
    for (Line& l : lines) {
        // Starting from the first run's size gives empty lines a height and keeps smaller text
        // from shrinking a line; larger pieces raise it.
        float h = m.LineHeight(baseSize);
        for (const Piece& p : l.pieces) h = std::max(h, m.LineHeight(p.style.size));
        l.height = h * s.lineSpacing;
        total += l.height;
    }
    // Whole lines are kept until the first that doesn't fit. With height 50 and lines of 20, two
    // stay (40) and the third (60) goes, with all after it. A first line taller than the box
    // leaves no lines.
    if (s.verticalOverflow == VerticalWrapMode::Truncate && s.height > 0) {
        float used = 0;
        std::size_t keep = 0;
        while (keep < lines.size() && used + lines[keep].height <= s.height + 0.01f) used += lines[keep++].height;
        lines.resize(keep);
        total = used;
    }
    // The anchors are declared row by row, three to a row, so MiddleRight (5) gives column 2 and
    // row 1. Reordering the enum would break this.
    const int col = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
    // Overflowing text gets a negative top: height 40 and total 60 give -10 in the middle row, so
    // it sticks out equally at both ends.
    float top = row == 0 ? 0 : row == 1 ? (s.height - total) / 2 : s.height - total;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        const float lw = TrimmedWidth(l);
        float x = col == 0 ? 0 : col == 1 ? (s.width - lw) / 2 : s.width - lw;
        for (const Piece& p : l.pieces) {
            // Pieces of one style on one line merge into a single run that keeps the x of its
            // first piece, so words and the spaces between them come out together.
            if (!r.runs.empty() && r.runs.back().line == static_cast<int>(li) && r.runs.back().style == p.style) {
                r.runs.back().text += p.text;
                r.runs.back().width += p.width;
            } else {
                r.runs.push_back({p.text, p.style, x, top, p.width, static_cast<int>(li)});
            }
            x += p.width;
        }
        r.width = std::max(r.width, lw);
        top += l.height;
    }
    r.lineCount = static_cast<int>(lines.size());
    r.height = total;
    return r;
}

}  // namespace engine
