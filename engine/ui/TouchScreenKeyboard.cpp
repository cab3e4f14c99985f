/*
 * Holds the text and status of an on-screen keyboard. Typed input is filtered, appended and passed
 * to SetText, which applies the limit and reports changes; Finish ends the session once and
 * reports that.
 */
#include "engine/ui/TouchScreenKeyboard.h"

#include "engine/core/World.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/Utf8.h"

namespace engine {

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::Open(const std::string& text, Options options) {
    auto k = std::make_shared<TouchScreenKeyboard>(text, std::move(options));
    // The event system finishes the keyboard it held before with LostFocus. With no current world,
    // the new one is returned without being attached.
    if (World* w = World::Current()) UiEventSystem::Of(*w).SetKeyboard(k);
    return k;
}

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::Open(const std::string& text, TouchScreenKeyboardType type,
                                                               bool autocorrection, bool multiline, bool secure, bool,
                                                               const std::string& placeholder, int characterLimit) {
    return Open(text, Options{type, autocorrection, multiline, secure, placeholder, characterLimit});
}

TouchScreenKeyboard::TouchScreenKeyboard(std::string text, Options options) : options_(std::move(options)) {
    // Applies the limit to the initial text too; onChanged is not set yet, so nobody is called.
    SetText(text);
}

void TouchScreenKeyboard::SetText(const std::string& t) {
    const std::string cut = options_.characterLimit > 0 ? utf8::Truncate(t, options_.characterLimit) : t;
    // Typing into a full field is cut back to the same text and so raises no onChanged.
    if (cut == text_) return;
    text_ = cut;
    if (onChanged) onChanged();
}

void TouchScreenKeyboard::Close() { Finish(KeyboardStatus::LostFocus); }

void TouchScreenKeyboard::Type(const std::string& utf8Text) {
    if (!active()) return;
    std::string add;
    for (std::size_t pos = 0; pos < utf8Text.size();) {
        const std::uint32_t cp = utf8::Next(utf8Text, pos);
        if (cp == '\n' && !options_.multiline) continue;
        // Drops the other control characters, tab included.
        if (cp < 0x20 && cp != '\n') continue;
        utf8::Append(add, cp);
    }
    if (!add.empty()) SetText(text_ + add);
}

void TouchScreenKeyboard::Backspace() {
    if (active() && !text_.empty()) SetText(utf8::DropLast(text_));
}

void TouchScreenKeyboard::Finish(KeyboardStatus status) {
    // The first final status wins. It is stored before onFinished runs, so a callback that calls
    // Finish or Close again does nothing.
    if (!active() || status == KeyboardStatus::Visible) return;
    status_ = status;
    if (onFinished) onFinished();
}

}  // namespace engine
