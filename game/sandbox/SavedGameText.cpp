/*
 * Turns a list of placed items into JSON text and back. Write builds the text by hand with
 * JsonString and FormatFloat, and leaves a comma after the last object. Read therefore runs the
 * text through WithoutTrailingCommas before parsing, then checks the objects one by one, so a bad
 * object costs only itself. Only an oversized text, a broken document or a missing object list
 * sets error.
 */
#include "game/sandbox/SavedGameText.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace game {

namespace {

std::string JsonString(std::string_view s) {
    std::string out;
    // Unsigned, because bytes from 0x80 up would be negative in a signed char and be taken for
    // control characters. As it is, UTF-8 text passes through unchanged.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

// The writer ends every object with a comma, the last one too; the JSON reader does not take
// that, so such commas (outside strings) are dropped first.
std::string WithoutTrailingCommas(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out += c;
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string and a comma behind it stays text.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        if (c == ',') {
            // Looks past white space for a closing bracket: "[1, ]" becomes "[1 ]". Of two commas
            // in a row only the last is dropped, so "[1,,]" still fails to parse.
            std::size_t j = i + 1;
            while (j < text.size() && std::isspace(static_cast<unsigned char>(text[j]))) ++j;
            if (j < text.size() && (text[j] == ']' || text[j] == '}')) continue;
        }
        out += c;
    }
    return out;
}

bool ReadFloat(const nlohmann::json& o, const char* key, float& out) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number()) return false;
    const double v = it->get<double>();
    // Checked as a double, before the cast: 1e30 is well inside the range of float, so the
    // conversion cannot overflow.
    if (!std::isfinite(v) || std::fabs(v) > 1e30) return false;
    out = static_cast<float>(v);
    return std::isfinite(out);
}

bool ReadByte(const nlohmann::json& o, const char* key, int& out) {
    auto it = o.find(key);
    // A number written with a fraction, such as 3.0, is no integer here and is refused.
    if (it == o.end() || !it->is_number_integer()) return false;
    const long long v = it->get<long long>();
    if (v < 0 || v > 255) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace


std::string SavedGameText::FormatFloat(float v) {
    // JSON has no form for NaN or infinity, so they are written as 0; negative zero also loses its
    // sign here.
    if (v == 0 || !std::isfinite(v)) return "0";
    char buf[32];
    // Seven digits hide the float's rounding noise: 0.1f gives 0.1, and 1234567.75 gives 1234568.
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(v));
    return buf;
}

std::string SavedGameText::Write(const std::string& sceneName, const std::string& title, const std::vector<SavedItem>& items) {
    std::string out = "{ \"scene_name\": \"" + JsonString(sceneName) + "\",\"custom_game_title\": \"" + JsonString(title) +
                      "\",\"objects\": [";
    for (const SavedItem& i : items) {
        out += "{\"catId\": " + std::to_string(i.categoryId) + ",\"id\": " + std::to_string(i.id) + ",\"prefab\": \"" +
               JsonString(i.templateName) + "\",\"px\": " + FormatFloat(i.pos.x) + ",\"py\": " + FormatFloat(i.pos.y) +
               ",\"pz\": " + FormatFloat(i.pos.z) + ",\"rx\": " + FormatFloat(i.rot.x) + ",\"ry\": " + FormatFloat(i.rot.y) +
               ",\"rz\": " + FormatFloat(i.rot.z) + "},";
    }
    return out + "]}";
}

SavedGameInfo SavedGameText::Read(std::string_view text, const KnownTemplate& known) {
    SavedGameInfo info;
    // Tested before the text is copied and parsed, so the limit bounds that work too; exactly
    // MaxTextBytes still passes.
    if (text.size() > MaxTextBytes) {
        info.error = "the saved game is larger than " + std::to_string(MaxTextBytes) + " bytes";
        return info;
    }
    // The false turns parse exceptions off; malformed text comes back as a discarded value, tested
    // next.
    const nlohmann::json doc = nlohmann::json::parse(WithoutTrailingCommas(text), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        info.error = "the saved game is no JSON object";
        return info;
    }
    auto str = [&](const char* key) {
        auto it = doc.find(key);
        return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    info.sceneName = str("scene_name");
    info.gameTitle = str("custom_game_title");
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) {
        info.error = "the saved game has no object list";
        return info;
    }
    for (const nlohmann::json& o : *objects) {
        SavedItem item;
        // The order matters: indexing a const object by an absent key is not allowed, so contains
        // comes first.
        bool ok = o.is_object() && o.contains("prefab") && o["prefab"].is_string();
        if (ok) item.templateName = o["prefab"].get<std::string>();
        ok = ok && ReadByte(o, "catId", item.categoryId) && ReadByte(o, "id", item.id) && ReadFloat(o, "px", item.pos.x) &&
             ReadFloat(o, "py", item.pos.y) && ReadFloat(o, "pz", item.pos.z) && ReadFloat(o, "rx", item.rot.x) &&
             ReadFloat(o, "ry", item.rot.y) && ReadFloat(o, "rz", item.rot.z);
        // Only what the catalogue has, where a map can be.
        ok = ok && known(item.templateName) && FinitePosition(item.pos);
        // Once false, ok stays false, so one angle out of range rejects the whole item.
        for (float e : {item.rot.x, item.rot.y, item.rot.z}) ok = ok && std::fabs(e) <= MaxEulerMagnitude;
        // Objects past the limit are still counted: 1003 good ones give 1000 items and 3 skipped.
        if (!ok || info.items.size() >= MaxItems) {
            ++info.skipped;
            continue;
        }
        info.items.push_back(std::move(item));
    }
    return info;
}

}  // namespace game
