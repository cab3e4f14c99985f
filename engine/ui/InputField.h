// A one-line (or multi-line) text entry. A press focuses it and opens the on-screen keyboard
// (SDL text input on desktop); typed characters are checked against the content type and
// cut at the character limit; Return, a press elsewhere or the keyboard's done ends the edit.
#pragma once
#include <memory>
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchScreenKeyboard.h"
#include "engine/ui/UiEvent.h"

namespace engine {

enum class InputContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password, Pin };
enum class InputLineType { SingleLine, MultiLineNewline };

class InputField : public Selectable {
    ENGINE_COMPONENT(InputField, Selectable)

    int characterLimit = 0;  // 0: no limit
    InputContentType contentType = InputContentType::Standard;
    InputLineType lineType = InputLineType::SingleLine;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while the text is empty
    bool readOnly = false;
    UiEventString onValueChanged;
    UiEventString onEndEdit;

    const std::string& text() const { return text_; }
    // Checked and cut like typed text; raises onValueChanged when it changed.
    void SetText(const std::string& t);
    void SetTextWithoutNotify(const std::string& t);
    bool isFocused() const { return focused_; }

    void ActivateInputField();
    void DeactivateInputField();

    void OnEnable() override;
    void OnDisable() override;
    void OnSelect() override;
    void OnDeselect() override;

    // Characters the content type allows, cut at the limit.
    std::string Validate(const std::string& t) const;

    std::string text_;  // reflected as "text"; change it through SetText

private:
    void OnKeyboardChanged();
    void OnKeyboardFinished();
    void UpdateLabel();
    void EndEdit(bool canceled);

    std::string textBeforeEdit_;
    std::shared_ptr<TouchScreenKeyboard> keyboard_;
    bool focused_ = false;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::InputContentType, {{"Standard", 0}, {"IntegerNumber", 1}, {"DecimalNumber", 2},
                                              {"Alphanumeric", 3}, {"Password", 4}, {"Pin", 5}})
ENGINE_ENUM_NAMES(engine::InputLineType, {{"SingleLine", 0}, {"MultiLineNewline", 1}})
