// Placing styled text in a rectangle: wrapping, line breaks, alignment, truncation.
#include <gtest/gtest.h>

#include "engine/ui/TextLayout.h"

namespace {

using namespace engine;

// Every character is half its size wide; bold ones a little wider. Lines are 1.2 sizes high.
class FakeMeasure final : public ITextMeasure {
public:
    // At size 10 a plain character is 5 wide and a bold one 6; the widths expected in the tests
    // are built from these.
    float Advance(std::uint32_t, const TextStyle& s) const override { return s.size * (s.bold ? 0.6f : 0.5f); }
    float LineHeight(float size) const override { return size * 1.2f; }
};

// One unstyled run at size 10, so each line is 12 high.
std::vector<TextRun> Plain(const std::string& t) { return {TextRun{t, TextStyle{Color::black(), false, false, 10}}}; }

// Joins the runs of each line in the order they were placed, which hides how a line was split into
// runs. The list is sized by lineCount, so each run's line index must be below it, and a line
// without runs comes out as an empty string.
std::vector<std::string> Lines(const TextLayoutResult& r) {
    std::vector<std::string> out(r.lineCount);
    for (const PlacedRun& p : r.runs) out[p.line] += p.text;
    return out;
}

TEST(TextLayoutTest, WrapsAtSpacesAndBreaksOverlongWords) {
    FakeMeasure m;
    TextLayoutSettings s;
    s.width = 50;  // ten characters of 5
    s.height = 1000;
    auto r = LayoutText(Plain("hello big world\nabcdefghijklmno"), s, m);
    // "hello big" is 9 characters, 45 wide; adding " world" would make 75. The space at the break
    // is dropped. The 15 letters have no space to break at, so they split into 10 and 5.
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"hello big", "world", "abcdefghij", "klmno"}));
    EXPECT_FLOAT_EQ(r.height, 4 * 12.0f);
}

TEST(TextLayoutTest, OverflowKeepsOneLine) {
    FakeMeasure m;
    TextLayoutSettings s;
    s.width = 20;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    auto r = LayoutText(Plain("one two three"), s, m);
    EXPECT_EQ(r.lineCount, 1);
    // All 13 characters stay on one line, 65 wide, although the rectangle is only 20.
    EXPECT_FLOAT_EQ(r.width, 13 * 5.0f);
}

TEST(TextLayoutTest, AlignmentPlacesLinesInTheRectangle) {
    FakeMeasure m;
    TextLayoutSettings s;
    s.width = 100;
    s.height = 60;
    s.alignment = TextAnchor::MiddleCenter;
    auto r = LayoutText(Plain("abcd"), s, m);
    ASSERT_EQ(r.runs.size(), 1u);
    // The text is 20 wide and 12 high, so centring gives x 40 and top 24. The top is measured
    // downwards: the lower alignment further on gives 60 - 12 = 48.
    EXPECT_FLOAT_EQ(r.runs[0].x, (100 - 20) / 2.0f);
    EXPECT_FLOAT_EQ(r.runs[0].top, (60 - 12) / 2.0f);
    s.alignment = TextAnchor::LowerRight;
    r = LayoutText(Plain("abcd"), s, m);
    EXPECT_FLOAT_EQ(r.runs[0].x, 80);
    EXPECT_FLOAT_EQ(r.runs[0].top, 48);
}

TEST(TextLayoutTest, StyledFragmentsOfOneWordWrapTogether) {
    FakeMeasure m;
    TextLayoutSettings s;
    s.width = 45;
    s.height = 100;
    TextStyle plain{Color::black(), false, false, 10}, bold = plain;
    bold.bold = true;
    // "aaaa" + "bb"(bold) + "cc" is one word: it moves to the next line whole.
    auto r = LayoutText({{"xx aaaa", plain}, {"bb", bold}, {"cc", plain}}, s, m);
    // The word is 4 * 5 + 2 * 6 + 2 * 5 = 42 wide, which fits in 45 alone but not after "xx ",
    // which takes 15.
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"xx", "aaaabbcc"}));
}

TEST(TextLayoutTest, TruncateDropsLinesThatDoNotFit) {
    FakeMeasure m;
    TextLayoutSettings s;
    s.width = 100;
    s.height = 30;  // two lines of 12
    s.verticalOverflow = VerticalWrapMode::Truncate;
    auto r = LayoutText(Plain("a\nb\nc\nd"), s, m);
    // Two lines take 24 of the 30; a third would need 36, so it is dropped whole rather than cut.
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
