// The English and Russian string tables, in their order; both hold the same keys.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace game {

using LocEntry = std::pair<std::string, std::string>;

const std::vector<LocEntry>& LocalizedStringsEnglish();
const std::vector<LocEntry>& LocalizedStringsRussian();

}  // namespace game
