// The catalogue maps seen as a player sees them: the scene loaded with no character, its
// camera put where the first-person or the third-person view of a spawn point would be.
#pragma once
#include <string>

namespace engine {
class World;
}

namespace bench {

inline constexpr const char* kMapNames[] = {"Farm", "Dust2", "SmallTown", "House"};
inline constexpr const char* kViewNames[] = {"FirstPerson", "ThirdPerson"};

// Loads `map` into `world` and places its main camera at spawn point 0 of team A in the
// view `view` (0 first person, 1 third person); false with `error` if the map lacks them.
bool PlaceMapView(engine::World& world, const std::string& map, int view, std::string& error);

}  // namespace bench
