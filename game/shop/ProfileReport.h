// The run report's `profile`: coins, the items owned and the choices applied.
#pragma once
#include <nlohmann/json.hpp>

namespace game {

nlohmann::json ProfileReport();

}  // namespace game
