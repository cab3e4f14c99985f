// Names other players see (nicknames, room names) are shown as they came: control
// characters, terminal escapes and direction overrides in them could disguise one name as
// another or garble a list, so they are refused.
#pragma once
#include <string>

namespace netservice {

// Empty when `name` is fine to show; otherwise what is wrong with it, for the refusal.
// `name` is valid UTF-8 (the decoder checked it).
std::string NameProblem(const std::string& name);

}  // namespace netservice
