// The text of a saved sandbox game, both ways. Reading treats the text as outside input: every
// number is checked, every template must be one the caller knows, and what cannot be used is
// skipped and counted. Depends on no engine state, so the fuzzer runs it as it is.
#pragma once
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector3.h"

namespace game {

struct SavedItem {
    int id = 0;
    int categoryId = 0;
    std::string templateName;
    engine::Vector3 pos, rot;
};

struct SavedGameInfo {
    std::string gameTitle;
    std::string sceneName;
    std::vector<SavedItem> items;
    int skipped = 0;    // objects left out: unknown templates, bad numbers, past the limit
    std::string error;  // why nothing could be read; empty when the text was read
};

class SavedGameText {
public:
    static constexpr std::size_t MaxTextBytes = 4 << 20;
    static constexpr std::size_t MaxItems = 1000;
    // Items stand inside this square around the map's middle; further is no position.
    static constexpr float MaxCoordinate = 1000;
    static constexpr float MaxEulerMagnitude = 100000;

    using KnownTemplate = std::function<bool(std::string_view)>;

    static std::string Write(const std::string& sceneName, const std::string& title, const std::vector<SavedItem>& items);
    static SavedGameInfo Read(std::string_view text, const KnownTemplate& known);
    // The general numeric form: at most 7 significant digits, '.' and no trailing zeros.
    static std::string FormatFloat(float v);
    static bool FinitePosition(engine::Vector3 v) {
        for (float c : {v.x, v.y, v.z})
            if (!std::isfinite(c) || std::fabs(c) > MaxCoordinate) return false;
        return true;
    }
};

}  // namespace game
