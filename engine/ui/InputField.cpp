/*
 * Runs an edit between the field and the on-screen keyboard. Selecting the field opens a keyboard
 * whose reports pass through Validate and SetText into text_ and the label. The ways out (keyboard
 * finished, deselected, disabled) meet in EndEdit, which detaches the keyboard, undoes a cancelled
 * edit and raises onEndEdit. focused_ marks a running edit and guards both ends.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/Utf8.h"

namespace engine {

ENGINE_REGISTER(InputField) {
    t.Field("text", &InputField::text_);
    t.Field("characterLimit", &InputField::characterLimit).Range(0, 100000);
    t.Field("contentType", &InputField::contentType);
    t.Field("lineType", &InputField::lineType);
    t.Field("textComponent", &InputField::textComponent);
    t.Field("placeholder", &InputField::placeholder);
    t.Field("readOnly", &InputField::readOnly);
    t.Field("onValueChanged", &InputField::onValueChanged);
    t.Field("onEndEdit", &InputField::onEndEdit);
    t.Method("ActivateInputField", &InputField::ActivateInputField);
    t.Method("DeactivateInputField", &InputField::DeactivateInputField);
}

// Filters character by character; refused ones are skipped and do not count towards the limit.
// With a limit of 3, an integer field turns "a1b2c3d4" into "123".
std::string InputField::Validate(const std::string& t) const {
    std::string out;
    std::size_t count = 0;
    bool hasDot = false;
    for (std::size_t pos = 0; pos < t.size();) {
        const std::uint32_t cp = utf8::Next(t, pos);
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        bool ok = cp >= 0x20 || (cp == '\n' && lineType == InputLineType::MultiLineNewline);
        const bool digit = cp >= '0' && cp <= '9';
        switch (contentType) {
            case InputContentType::IntegerNumber: ok = digit || (cp == '-' && out.empty()); break;
            case InputContentType::DecimalNumber:
                // A minus is taken only as the first kept character and a dot only once: "-1.2.3"
                // becomes "-1.23".
                ok = digit || (cp == '-' && out.empty()) || (cp == '.' && !hasDot);
                hasDot = hasDot || cp == '.';
                break;
            case InputContentType::Alphanumeric:
                ok = digit || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
                break;
            case InputContentType::Pin: ok = digit; break;
            case InputContentType::Standard:
            case InputContentType::Password: break;
        }
        if (!ok || cp == 0xFFFD) continue;
        utf8::Append(out, cp);
        ++count;
    }
    return out;
}

void InputField::SetTextWithoutNotify(const std::string& t) {
    text_ = Validate(t);
    UpdateLabel();
}

// The comparison uses the checked text, so input that is refused entirely raises no event. Text
// and label are updated before listeners run, so they see the new state.
void InputField::SetText(const std::string& t) {
    const std::string v = Validate(t);
    if (v == text_) return;
    text_ = v;
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::OnEnable() {
    // Reflection writes text_ directly, so the limit and content type are applied here, without
    // raising onValueChanged.
    text_ = Validate(text_);
    UpdateLabel();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Disabling counts as finishing, not cancelling: the typed text stays and onEndEdit is raised.
    if (focused_) EndEdit(false);
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::ActivateInputField() {
    // Activating again during an edit must stop here, or it would overwrite the text kept for
    // cancelling and open a second keyboard.
    if (focused_ || readOnly || !isActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    textBeforeEdit_ = text_;
    TouchScreenKeyboard::Options o;
    o.type = contentType == InputContentType::IntegerNumber || contentType == InputContentType::DecimalNumber ||
                     contentType == InputContentType::Pin
                 ? TouchScreenKeyboardType::NumberPad
                 : TouchScreenKeyboardType::Default;
    o.multiline = lineType == InputLineType::MultiLineNewline;
    o.secure = contentType == InputContentType::Password || contentType == InputContentType::Pin;
    // The field checks and cuts what the keyboard reports, so the keyboard takes anything.
    o.characterLimit = 0;
    if (placeholder)
        if (auto* t = dynamic_cast<Text*>(placeholder.get())) o.placeholder = t->text;
    keyboard_ = TouchScreenKeyboard::Open(text_, o);
    // The keyboard is a shared object that others may hold longer than this field, so the
    // callbacks test a Ref before calling in.
    Ref<InputField> self(this);
    keyboard_->onChanged = [self] { if (self) self->OnKeyboardChanged(); };
    keyboard_->onFinished = [self] { if (self) self->OnKeyboardFinished(); };
    UpdateLabel();
}

void InputField::DeactivateInputField() {
    if (focused_) EndEdit(false);
}

void InputField::OnKeyboardChanged() {
    if (!focused_ || !keyboard_) return;
    const std::string v = Validate(keyboard_->text());
    if (v != keyboard_->text()) keyboard_->SetText(v);  // what the field refused is gone from the keyboard too
    SetText(v);
}

void InputField::OnKeyboardFinished() {
    if (!focused_ || !keyboard_) return;
    EndEdit(keyboard_->wasCanceled());
}

void InputField::EndEdit(bool canceled) {
    // Cleared first, so that if a step below leads back to DeactivateInputField it finds no edit
    // to end and onEndEdit is not raised twice.
    focused_ = false;
    // The callbacks are removed before Close, so closing cannot report back as another finish. The
    // local pointer keeps the keyboard alive until the event system has released it.
    if (auto k = std::exchange(keyboard_, nullptr)) {
        k->onChanged = nullptr;
        k->onFinished = nullptr;
        k->Close();
        if (UiEventSystem* es = world().GetSystem<UiEventSystem>()) es->ReleaseKeyboard(k.get());
    }
    // Restoring goes through SetText, so listeners get onValueChanged if the text had changed,
    // ahead of onEndEdit, which is raised for cancelled edits too and carries the restored text.
    if (canceled) SetText(textBeforeEdit_);
    UpdateLabel();
    if (UiEventSystem* es = world().GetSystem<UiEventSystem>(); es && es->selected() == this) es->ClearSelection(false);
    onEndEdit.Invoke(text_);
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.get()) {
        if (contentType == InputContentType::Password || contentType == InputContentType::Pin)
            label->text = std::string(utf8::Length(text_), '*');
        else
            label->text = text_;
        label->supportRichText = false;  // typed '<' stays a character
    }
    // Hidden through its alpha rather than by disabling it, so the placeholder object stays
    // active.
    if (Graphic* p = placeholder.get()) p->SetCanvasAlpha(text_.empty() ? 1.0f : 0.0f);
}

}  // namespace engine
