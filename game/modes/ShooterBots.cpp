/*
 * Waits, frame by frame, until the offline room and our player's side are settled, then makes the
 * whole batch of bots in one go and goes idle. The beginner flag is fixed before the loop, because
 * each spawn reads it through the level. Team choice is repeated for every bot from a fresh count
 * of the characters in the world, so each bot made shifts the balance the next one sees.
 */
#include "game/modes/ShooterBots.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshWorld.h"
#include "game/character/CharacterReads.h"
#include "game/character/SpawnSight.h"
#include "game/match/ArenaScript.h"
#include "game/data/StorageController.h"
#include "game/match/GameController.h"
#include "game/modes/ShooterBot.h"
#include "game/net/MultiplayerController.h"
#include "netservice/client/Network.h"

namespace game {

ENGINE_REGISTER(ShooterBots) {}

namespace {
// Sized by the bot budget, not by the list: a budget above the number of names would leave null
// entries at the end, which NameOf would then append.
constexpr std::array<const char*, GameController::BotBudget> Names = {
    "Ace", "Blaze", "Cobra", "Dash", "Echo", "Flint", "Ghost", "Hawk", "Iron", "Jinx",
    "Knox", "Lynx", "Moss", "Nova", "Onyx", "Pike", "Quill", "Rook", "Sable"};
}  // namespace

// Negative indices count as 0. Past the list the names start over with a number: index 0 gives
// "Bot Ace", index Names.size() gives "Bot Ace 2".
std::string ShooterBots::NameOf(int index) {
    const std::size_t i = static_cast<std::size_t>(std::max(0, index));
    std::string name = std::string("Bot ") + Names[i % Names.size()];
    if (i >= Names.size()) name += " " + std::to_string(i / Names.size() + 1);
    return name;
}

void ShooterBots::Awake() {
    if (MultiplayerController::offlineBots.get() > 0) engine::NavMeshWorld::Of(world()).RequestBuild();
}

TeamID ShooterBots::SmallerTeam() {
    if (!CharacterMatch::IsTeamMode()) return TeamID::None;
    GameController* gc = GameController::instance;
    int a = 0, b = 0;
    // Every character here, also bots made this frame that the match lists only later.
    for (CharacterMotor* c : character::AllInWorld()) {
        if (character::TeamOf(c) == TeamID::TeamA) ++a;
        if (character::TeamOf(c) == TeamID::TeamB) ++b;
    }
    // With our player alone on TeamA, three bots go to TeamB, TeamB (a 1-1 tie) and TeamA, ending
    // 2-2.
    if (a != b) return a < b ? TeamID::TeamA : TeamID::TeamB;
    // While our player is still choosing he has no character, so the side he selected stands in
    // for it.
    const TeamID ours = gc && gc->OurCharacter() ? character::TeamOf(gc->OurCharacter()) : MultiplayerController::playerSelectedTeamID.get();
    return ours == TeamID::TeamB ? TeamID::TeamA : TeamID::TeamB;
}

engine::GameObject* ShooterBots::Spawn(int index, TeamID team) {
    netservice::Network* net = netservice::Network::Current();
    ArenaScript* arena = ArenaScript::instance;
    const std::vector<std::string> templates = GameController::BotTemplates();
    // An empty template list must stop here, since the index is taken modulo its size below.
    if (!net || !net->inRoom() || !net->isMasterClient() || !arena || templates.empty()) return nullptr;
    engine::Transform* p = SpawnSight::Choose(nullptr, team);
    const engine::Vector3 at = p ? p->position() : engine::Vector3{};
    // Only the spawn point's yaw is kept, so a tilted point still gives an upright character.
    const engine::Quaternion facing = p ? engine::Quaternion::Euler(0, p->eulerAngles().y, 0) : engine::Quaternion::identity();
    const std::string& name = templates[static_cast<std::size_t>(index) % templates.size()];
    const auto level = static_cast<std::uint8_t>(LevelOf(index));
    return net->InstantiateRoomObject(name, at, facing, 0,
                                      {netservice::Value(static_cast<std::uint8_t>(team)), netservice::Value(NameOf(index)),
                                       netservice::Value(level)});
}

int ShooterBots::LevelOf(int index) { return beginnerMatch.get() ? 0 : std::max(0, index) % ShooterBot::Levels; }

void ShooterBots::Update() {
    if (done_) return;
    netservice::Network* net = netservice::Network::Current();
    GameController* gc = GameController::instance;
    // Once our player stands in the match, so his side is known and the sides can be evened; in a
    // team mode already while he chooses, so that the team panel lists them (he evens the sides).
    if (!net || !net->offlineMode() || !net->inRoom() || !gc) return;
    if (!gc->OurCharacter() && !(gc->waitingForTeam && gc->isJoinedRoom)) return;
    // Set before the master check, so a peer that isn't master stops polling too.
    done_ = true;
    if (!net->isMasterClient()) return;
    // Read before this match is counted: stored counts of 0, 1 and 2 give easy bots.
    beginnerMatch = StorageController::OfflineMatchesPlayed() < BeginnerMatches;
    StorageController::CountOfflineMatch();
    const int n = std::clamp(MultiplayerController::offlineBots.get(), 0, GameController::BotBudget);
    for (int i = 0; i < n; ++i) Spawn(i, SmallerTeam());
}

}  // namespace game
