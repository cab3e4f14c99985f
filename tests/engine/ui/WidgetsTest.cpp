// Input fields, toggles and sliders, worked through presses and typed text.
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace {

using namespace engine;
using namespace uitest;

// Drives input fields, toggles and sliders with presses and typed text, and checks both their
// state and the events they raise. The fixture builds a field with a label and records the text of
// each end-of-edit and change event. Field tests focus it with a click before typing, since the
// keyboard is there only while an edit runs, and step a frame before reading what typed text did.
// The toggle and slider tests build their own widgets on a fresh canvas and count change events
// through listeners.
struct FieldFixture {
    UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    InputField* field = nullptr;
    Text* label = nullptr;
    std::vector<std::string> ended;
    std::vector<std::string> changed;

    explicit FieldFixture(int limit, InputContentType type = InputContentType::Standard) {
        Image* bg = UiWorld::MakeImage("Field", canvas, {0, 100}, {300, 40});
        field = bg->gameObject()->AddComponent<InputField>();
        label = UiWorld::Element("Text", bg, {}, {300, 40})->gameObject()->AddComponent<Text>();
        // The label covers the whole field, so it must not catch the press that is meant for the
        // field's image.
        label->raycastTarget = false;
        field->textComponent = label;
        field->characterLimit = limit;
        field->contentType = type;
        // The listeners hold a pointer to this fixture, so it must stay where it was built and not
        // be copied.
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
        field->onValueChanged.AddListener([this](const std::string& s) { changed.push_back(s); });
    }
    void Focus() { ui.ClickAt(ui.Center(field)); }
};

TEST(InputFieldTest, TypedTextIsCutToTheLimit) {
    FieldFixture f(5);
    f.Focus();
    ASSERT_TRUE(f.field->isFocused());
    ASSERT_NE(f.ui.events.keyboard(), nullptr);
    f.ui.events.SubmitText("Hello world");
    f.ui.Frame();
    EXPECT_EQ(f.field->text(), "Hello");
    EXPECT_EQ(f.label->text, "Hello");
    // The order of these three matters: "!" is refused at five characters, Backspace leaves
    // "Hell", and only then is there room for "?".
    f.ui.events.SubmitText("!");  // full: nothing more goes in
    f.ui.events.SubmitKey(UiKey::Backspace);
    f.ui.events.SubmitText("?");
    f.ui.Frame();
    EXPECT_EQ(f.field->text(), "Hell?");
    EXPECT_TRUE(f.ended.empty());
    f.ui.events.SubmitKey(UiKey::Return);
    f.ui.Frame();
    EXPECT_FALSE(f.field->isFocused());
    ASSERT_EQ(f.ended.size(), 1u);
    EXPECT_EQ(f.ended[0], "Hell?");
    EXPECT_EQ(f.ui.events.keyboard(), nullptr);
}

TEST(InputFieldTest, LimitCountsCharactersNotBytes) {
    FieldFixture f(3);
    // Six letters, but twelve bytes in UTF-8. A limit counted in bytes would leave one whole
    // letter and half of the next.
    f.field->SetText("Привет");
    EXPECT_EQ(f.field->text(), "При");
    f.Focus();
    // Backspace must take a whole two-byte letter, leaving two; the first typed letter then fills
    // the limit and the second is refused.
    f.ui.events.SubmitKey(UiKey::Backspace);
    f.ui.events.SubmitText("ёж");
    f.ui.Frame();
    EXPECT_EQ(f.field->text(), "Прё");
}

TEST(InputFieldTest, PressElsewhereEndsTheEditAndEscapeRestores) {
    // A limit of 0 means no limit: all six characters are kept below.
    FieldFixture f(0);
    f.field->SetText("abc");
    f.Focus();
    f.ui.events.SubmitText("def");
    f.ui.Frame();
    f.ui.ClickAt({5, 5});  // empty screen corner
    EXPECT_FALSE(f.field->isFocused());
    ASSERT_EQ(f.ended.size(), 1u);
    EXPECT_EQ(f.ended[0], "abcdef");

    f.Focus();
    f.ui.events.SubmitText("zzz");
    // Escape drops what was typed since the focus, going back to "abcdef", yet still counts as an
    // end of the edit, so a second event arrives.
    f.ui.events.SubmitKey(UiKey::Escape);
    f.ui.Frame();
    EXPECT_EQ(f.field->text(), "abcdef");
    ASSERT_EQ(f.ended.size(), 2u);
}

TEST(InputFieldTest, ContentTypeRefusesCharacters) {
    FieldFixture f(4, InputContentType::IntegerNumber);
    f.Focus();
    // The letters and the point are skipped and do not count towards the limit: "-123" makes four,
    // so the 4 and 5 are refused.
    f.ui.events.SubmitText("-1a2.3x45");
    f.ui.Frame();
    EXPECT_EQ(f.field->text(), "-123");
}

TEST(InputFieldTest, NativeKeyboardWritingTheWholeTextIsCutToo) {
    FieldFixture f(4);
    f.Focus();
    TouchScreenKeyboard* k = f.ui.events.keyboard();
    ASSERT_NE(k, nullptr);
    // No frame is stepped here: the field must already hold the cut text when the call returns.
    k->SetText("abcdefgh");  // a phone keyboard reports its whole text
    EXPECT_EQ(f.field->text(), "abcd");
    k->Finish(KeyboardStatus::Done);
    EXPECT_FALSE(f.field->isFocused());
    ASSERT_EQ(f.ended.size(), 1u);
    EXPECT_EQ(f.ended[0], "abcd");
}

TEST(ToggleTest, GroupKeepsExactlyOneOn) {
    UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
    Toggle* t[3];
    int changes = 0;
    for (int i = 0; i < 3; ++i) {
        Image* img = UiWorld::MakeImage("T" + std::to_string(i), canvas, {i * 120.0f, 0}, {100, 100});
        t[i] = img->gameObject()->AddComponent<Toggle>();
        // Set directly and before the listener is added, so the starting state is not counted as a
        // change.
        t[i]->isOn = i == 0;
        t[i]->SetGroup(group);
        t[i]->onValueChanged.AddListener([&changes](bool) { ++changes; });
    }
    ui.Frame();
    ui.ClickAt(ui.Center(t[2]));
    EXPECT_FALSE(t[0]->isOn);
    EXPECT_FALSE(t[1]->isOn);
    EXPECT_TRUE(t[2]->isOn);
    EXPECT_EQ(changes, 2);  // t2 on, t0 off
    ui.ClickAt(ui.Center(t[2]));  // the only one on stays on
    EXPECT_TRUE(t[2]->isOn);
    // With switching off allowed, the same press that was ignored a moment ago leaves the group
    // with none on.
    group->allowSwitchOff = true;
    ui.ClickAt(ui.Center(t[2]));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST(SliderTest, PressAndDragSetTheValueAndTheFill) {
    UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    Image* track = UiWorld::MakeImage("Slider", canvas, {0, 0}, {400, 20});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    RectTransform* area = UiWorld::Element("FillArea", track, {}, {});
    area->Stretch();
    RectTransform* fill = UiWorld::Element("Fill", area, {}, {});
    // With no size of its own, the fill gets its width purely from its anchors, which the slider
    // moves.
    fill->sizeDelta = {0, 0};
    slider->fillRect = fill;
    slider->minValue = 0;
    slider->maxValue = 10;
    std::vector<float> values;
    slider->onValueChanged.AddListener([&values](float v) { values.push_back(v); });
    ui.events.LayoutAll();
    const Rect r = track->GetComponent<RectTransform>()->screenRect();
    ui.finger.Down({r.x + r.width * 0.75f, r.center().y});
    ui.Frame();
    EXPECT_NEAR(slider->value, 7.5f, 1e-3f);
    ui.finger.MoveTo({r.x + r.width * 0.25f, r.center().y + 30});  // off the track: only x counts
    // The point is 30 above the middle of a track only 10 high on each side, and the drag must
    // still follow it.
    ui.finger.Up({r.x + r.width * 0.25f, r.center().y + 30});
    ui.Frame();
    EXPECT_NEAR(slider->value, 2.5f, 1e-3f);
    ui.events.LayoutAll();
    // The value 2.5 out of 10 puts the anchor at 0.25, so the fill is 100 of the track's 400
    // pixels.
    EXPECT_NEAR(fill->anchorMax.x, 0.25f, 1e-3f);
    EXPECT_NEAR(fill->screenRect().width, r.width * 0.25f, 0.5f);
    slider->wholeNumbers = true;
    slider->SetValue(3.7f);
    EXPECT_FLOAT_EQ(slider->value, 4.0f);
    // The three reports are 7.5, 2.5 and 4. Releasing at the point already dragged to adds none,
    // and neither does switching on whole numbers; 3.7 is reported once, after rounding.
    EXPECT_EQ(values.size(), 3u);
}

}  // namespace
