// A JSON summary of the match as this peer sees it, for tests, bots and scripted runs.
#pragma once
#include <string>

namespace game {

// Scene, room, player count, network time, and for our player and each other player:
// view id, name, team, hit points, position, heading, whether it stands on ground and the
// match counters, the gun's magazine and its size, the grenades, and "lives" (each life's
// spawnedAt, diedAt, killer, ammoAtSpawn, grenadesAtSpawn, in game seconds); the live view; the match clock and team scores ("match"); the last final
// table shown; what the match screen shows ("matchScreen", game/ui/match/ScreenReport.h); and the
// survival ("survival": the wave, each bot's hit points, place and target, the longest stuck time);
// capture the flag's "flags" (team, state, carrier, position) and "captures" (per team).
std::string MatchReportJson();

}  // namespace game
