// Rich-text markup: nested tags give styled runs; anything malformed stays as plain text.
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

namespace {

using namespace engine;

const TextStyle kBase{Color(0.1f, 0.1f, 0.1f, 1), false, false, 20};

TEST(RichTextTest, NestedTagsGiveStyledRuns) {
    auto runs = ParseRichText("Hi <b><color=#FF8000>Bob</color> and <i>you</i></b> <size=30>big</size>!", kBase);
    ASSERT_EQ(runs.size(), 7u);
    EXPECT_EQ(runs[0].text, "Hi ");
    EXPECT_EQ(runs[0].style, kBase);
    EXPECT_EQ(runs[1].text, "Bob");
    EXPECT_TRUE(runs[1].style.bold);
    EXPECT_NEAR(runs[1].style.color.r, 1.0f, 1e-6f);
    EXPECT_NEAR(runs[1].style.color.g, 128 / 255.0f, 1e-6f);
    EXPECT_NEAR(runs[1].style.color.b, 0.0f, 1e-6f);
    EXPECT_EQ(runs[2].text, " and ");
    EXPECT_TRUE(runs[2].style.bold);
    EXPECT_EQ(runs[2].style.color, kBase.color);  // the colour ended with its tag
    EXPECT_EQ(runs[3].text, "you");
    EXPECT_TRUE(runs[3].style.bold && runs[3].style.italic);
    EXPECT_EQ(runs[4].text, " ");
    EXPECT_EQ(runs[5].text, "big");
    EXPECT_FLOAT_EQ(runs[5].style.size, 30);
    EXPECT_FALSE(runs[5].style.bold);
    EXPECT_EQ(runs[6].text, "!");
}

TEST(RichTextTest, ChatNameTagKeepsColourAndBold) {
    auto runs = ParseRichText("<b><color=#1A2B3C>Ann</color></b> killed Bob", kBase);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "Ann");
    EXPECT_TRUE(runs[0].style.bold);
    EXPECT_NEAR(runs[0].style.color.b, 0x3C / 255.0f, 1e-6f);
    EXPECT_EQ(runs[1].text, " killed Bob");
}

struct PlainCase {
    const char* markup;
    const char* shown;
};

class MalformedTest : public ::testing::TestWithParam<PlainCase> {};

// What the reader sees: every character of a malformed tag stays, the good tags vanish.
TEST_P(MalformedTest, ShownAsPlainText) {
    std::string shown;
    for (const TextRun& r : ParseRichText(GetParam().markup, kBase)) shown += r.text;
    EXPECT_EQ(shown, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedTest,
    ::testing::Values(PlainCase{"<b>open", "<b>open"},                        // never closed
                      PlainCase{"close</b>", "close</b>"},                    // never opened
                      PlainCase{"<color=#GG0000>x</color>", "<color=#GG0000>x</color>"},  // bad hex
                      PlainCase{"<color=#FF00>x</color>", "<color=#FF00>x</color>"},      // short hex
                      PlainCase{"<size=abc>x</size>", "<size=abc>x</size>"},
                      PlainCase{"<size=-3>x</size>", "<size=-3>x</size>"},
                      PlainCase{"<u>x</u>", "<u>x</u>"},                      // unknown tag
                      PlainCase{"a < b and c > d", "a < b and c > d"},
                      PlainCase{"<b><i>x</b></i>", "<b>x</b>"},               // crossed: only <i> pairs
                      PlainCase{"<b>ok</b> <b>left", "ok <b>left"},
                      PlainCase{"<<b>x</b>", "<x"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(RichTextTest, CrossedTagsStyleOnlyThePairThatMatches) {
    auto runs = ParseRichText("<b><i>x</b></i>", kBase);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "<b>");
    EXPECT_FALSE(runs[0].style.bold);
    EXPECT_EQ(runs[1].text, "x</b>");
    EXPECT_TRUE(runs[1].style.italic);
    EXPECT_FALSE(runs[1].style.bold);
}

TEST(RichTextTest, ColourNamesAndAlpha) {
    auto runs = ParseRichText("<color=red>a</color><color=#00FF0080>b</color>", kBase);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].style.color, Color(1, 0, 0, 1));
    EXPECT_NEAR(runs[1].style.color.a, 128 / 255.0f, 1e-6f);
}

// A name put into markup reads as typed, tags and all; the markup around it still works.
TEST(RichTextTest, EscapedTextReadsAsTyped) {
    for (const char* name : {"<b>Bob</b>", "<color=#FF0000>x", "a<noparse>b</noparse>", "</color></b>", "<", "<<>>"}) {
        const std::string line = "<b><color=#00FF00>" + EscapeRichText(name) + "</color></b> killed";
        auto runs = ParseRichText(line, kBase);
        ASSERT_EQ(runs.size(), 2u) << name;
        EXPECT_EQ(runs[0].text, name);
        EXPECT_TRUE(runs[0].style.bold) << name;
        EXPECT_EQ(runs[0].style.color, Color(0, 1, 0, 1)) << name;
        EXPECT_EQ(runs[1].text, " killed") << name;
    }
    // Without the escape the first one would be markup.
    EXPECT_EQ(StripRichText("<b>Bob</b>"), "Bob");
    // A noparse without its end is text.
    EXPECT_EQ(StripRichText("<noparse>x"), "<noparse>x");
}

}  // namespace
