/*
 * Decides which modes can be played and on which maps, and words the reason when a choice is
 * refused. Playable is the single list the other checks build on, while MapsFor filters the
 * catalogue. WhyNot checks the mode first and then the map, and an empty string means the choice
 * is fine.
 */
#include "game/data/GameModes.h"

#include <algorithm>

#include "game/data/DataModel.h"
#include "game/data/EnumText.h"

namespace game {

const std::vector<GameMode>& GameModes::Playable() {
    // A mode that lands adds itself here (the sandbox after capture the flag).
    static const std::vector<GameMode> modes = {GameMode::PvP, GameMode::TeamFight, GameMode::CaptureFlag,
                                                GameMode::ZombieSurvival};
    return modes;
}

bool GameModes::IsPlayable(GameMode mode) {
    const auto& modes = Playable();
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

// The pointers refer to elements of the catalogue's own vectors, so they must not be kept across a
// change or re-sorting of those lists.
std::vector<const Map*> GameModes::MapsFor(const DataModel& data, GameMode mode) {
    std::vector<const Map*> out;
    if (mode == GameMode::ZombieSurvival) {
        for (const Map& m : data.ZombieMaps) out.push_back(&m);
        return out;
    }
    for (const Map& m : data.Maps) {
        if (mode == GameMode::TeamFight && !m.teamFightCompatible) continue;
        if (mode == GameMode::CaptureFlag && !m.captureFlagCompatible) continue;
        out.push_back(&m);
    }
    return out;
}

std::string GameModes::WhyNotPlayable(GameMode mode) {
    if (IsPlayable(mode)) return {};
    // A value without a name shows as its number, so an unnamed mode 200 reads "200 is not
    // playable...".
    return EnumName(mode) + " is not playable in this version of the game (playable: " + [] {
        std::string names;
        for (GameMode m : Playable()) names += (names.empty() ? "" : ", ") + EnumName(m);
        return names;
    }() + ")";
}

std::string GameModes::WhyNot(const DataModel& data, GameMode mode, MapID map) {
    if (std::string why = WhyNotPlayable(mode); !why.empty()) return why;
    std::string names;
    // Names are gathered while searching and dropped as soon as the map matches.
    for (const Map* m : MapsFor(data, mode)) {
        if (m->mapID == map) return {};
        names += (names.empty() ? "" : ", ") + EnumName(m->mapID);
    }
    return EnumName(map) + " is not a map for " + EnumName(mode) + " (its maps: " + names + ")";
}

}  // namespace game
