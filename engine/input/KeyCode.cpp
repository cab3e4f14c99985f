/*
 * Turns a key's written name into a KeyCode, ignoring case. Single letters and digits are tried
 * first, then f1 to f12, then a table of names; anything else gives None.
 */
#include "engine/input/KeyCode.h"

#include <cctype>
#include <string>

namespace engine {

KeyCode KeyCodeFromName(std::string_view name) {
    std::string n;
    // The cast to unsigned char matters because tolower is undefined for negative values other
    // than EOF.
    for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (n.size() == 1) {
        char c = n[0];
        // Relies on letters and digits having their lower-case character code as their KeyCode.
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(c);
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(c);
    }
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f') {
        // "f5" gives 5 and so F1 + 4. "f0" and "f13" fail the range test, match nothing in the
        // table and end as None.
        int k = std::atoi(n.c_str() + 1);
        if (k >= 1 && k <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + k - 1);
    }
    static constexpr std::pair<std::string_view, KeyCode> table[] = {
        {"backspace", KeyCode::Backspace}, {"tab", KeyCode::Tab}, {"return", KeyCode::Return},
        {"enter", KeyCode::Return}, {"escape", KeyCode::Escape}, {"space", KeyCode::Space},
        {"delete", KeyCode::Delete}, {"up", KeyCode::UpArrow}, {"down", KeyCode::DownArrow},
        {"left", KeyCode::LeftArrow}, {"right", KeyCode::RightArrow}, {"insert", KeyCode::Insert},
        {"home", KeyCode::Home}, {"end", KeyCode::End}, {"page up", KeyCode::PageUp},
        {"page down", KeyCode::PageDown}, {"left shift", KeyCode::LeftShift}, {"right shift", KeyCode::RightShift},
        {"left ctrl", KeyCode::LeftControl}, {"right ctrl", KeyCode::RightControl},
        {"left alt", KeyCode::LeftAlt}, {"right alt", KeyCode::RightAlt}, {"mouse 0", KeyCode::Mouse0},
        {"mouse 1", KeyCode::Mouse1}, {"mouse 2", KeyCode::Mouse2},
    };
    for (const auto& [text, key] : table)
        if (n == text) return key;
    return KeyCode::None;
}

}  // namespace engine
