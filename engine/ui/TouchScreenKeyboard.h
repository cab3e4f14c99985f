// The on-screen keyboard: one open at a time per world. The platform shows it through a host
// (the phone's keyboard; on desktop SDL text input with no picture); typed text and keys
// arrive through the event system, or a native host writes the whole text at once.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

enum class TouchScreenKeyboardType { Default, NumberPad, EmailAddress };
enum class KeyboardStatus { Visible, Done, Canceled, LostFocus };

class TouchScreenKeyboard {
public:
    struct Options {
        TouchScreenKeyboardType type = TouchScreenKeyboardType::Default;
        bool autocorrection = true;
        bool multiline = false;
        bool secure = false;
        std::string placeholder;
        int characterLimit = 0;  // 0: no limit
    };

    // Opens a keyboard in the current world; a keyboard open before loses focus.
    static std::shared_ptr<TouchScreenKeyboard> Open(const std::string& text, Options options);
    static std::shared_ptr<TouchScreenKeyboard> Open(const std::string& text,
                                                     TouchScreenKeyboardType type = TouchScreenKeyboardType::Default,
                                                     bool autocorrection = true, bool multiline = false,
                                                     bool secure = false, bool alert = false,
                                                     const std::string& placeholder = "", int characterLimit = 0);
    static bool isSupported() { return true; }

    TouchScreenKeyboard(std::string text, Options options);

    const std::string& text() const { return text_; }
    // Cut to the character limit.
    void SetText(const std::string& t);
    KeyboardStatus status() const { return status_; }
    bool active() const { return status_ == KeyboardStatus::Visible; }
    bool done() const { return status_ == KeyboardStatus::Done; }
    bool wasCanceled() const { return status_ == KeyboardStatus::Canceled; }
    const Options& options() const { return options_; }
    // Closes it without a result (like setting `active` to false).
    void Close();

    // Input from the event system or a native host.
    void Type(const std::string& utf8);
    void Backspace();
    void Finish(KeyboardStatus status);

    std::function<void()> onChanged;   // after the text changed
    std::function<void()> onFinished;  // after the status left Visible

private:
    std::string text_;
    Options options_;
    KeyboardStatus status_ = KeyboardStatus::Visible;
};

// What shows and hides the keyboard on a platform.
class IOnScreenKeyboardHost {
public:
    virtual ~IOnScreenKeyboardHost() = default;
    virtual void Show(const TouchScreenKeyboard& keyboard) = 0;
    virtual void Hide() = 0;
};

}  // namespace engine
