// Peers of the real game on one in-process room service and one simulated clock: each
// world has the game's assets, a profile of its own and its Network.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "game/data/GameEnums.h"
#include "game/weapons/IDamageReciver.h"
#include "support/TempFolder.h"
#include "support/Worlds.h"

namespace game {
class CharacterMotor;
}

namespace gametest {

// A fresh profile directory, removed afterwards.
using TempProfile = testsupport::TempFolder;

using GamePeer = testsupport::WorldPeer;

// The multi-world harness (tests/support/Worlds.h) on the game's own assets.
class GameWorlds : public testsupport::Worlds {
public:
    // Every link of the peers with `link`'s delay, jitter and loss (from the hub's fixed seed).
    using testsupport::Worlds::Worlds;

    // A world that went through start-up (catalogue, profile) and is connected to the service
    // (through `wrap`'s wrapper of each transport, when given).
    GamePeer& AddPeer(const std::string& nickname, testsupport::TransportWrap wrap = {});
    // A peer with the network only: no start-up scene, no session controller, no match.
    GamePeer& AddBarePeer(const std::string& nickname);
    // Joins `room` (the first to ask creates it with the mode and map); the session
    // controller then loads the map scene, which this waits for on game peers.
    void EnterMatch(GamePeer& p, const std::string& room, game::MapID map, game::GameMode mode,
                    std::uint8_t maxPlayers = 20);
};

// Out of reach of argument lookup, so tests that keep finders of their own still compile.
namespace peers {
// The peer's own character, once its match has spawned it.
game::CharacterMotor* Ours(GameWorlds& w, GamePeer& p);
// The one copy on `p` of another peer's character: none while there are none or several.
game::CharacterMotor* CopyOn(GameWorlds& w, GamePeer& p);
// The copy on `p` of `owner`, found by its view.
game::CharacterMotor* CopyOf(GameWorlds& w, GamePeer& p, const game::CharacterMotor* owner);
// The copy on `p` of the character with view `viewId`, among the match's other players.
game::CharacterMotor* CopyOf(GameWorlds& w, GamePeer& p, int viewId);
// Any character with view `viewId` on `p` (the match may not list it yet).
game::CharacterMotor* CharacterOn(GameWorlds& w, GamePeer& p, int viewId);
// Two peers enter one match on the farm (a deathmatch unless told), each on the side given, and
// wait until each has its character and a copy of the other's.
bool MeetInMatch(GameWorlds& w, GamePeer& a, GamePeer& b, game::GameMode mode = game::GameMode::PvP,
                 game::TeamID teamA = game::TeamID::None, game::TeamID teamB = game::TeamID::None);
// Every peer enters one match on the farm (sides[i] for peer i, when given) and waits until
// each has its character and a copy of every other peer's.
bool MeetInMatch(GameWorlds& w, const std::vector<GamePeer*>& who, game::GameMode mode = game::GameMode::PvP,
                 const std::vector<game::TeamID>& sides = {});
}  // namespace peers

// N peers on one service, named as given. `Meet` puts them in one match on the farm (each on
// its side, when given) and lets `settle` seconds pass; `Own(i)` is peer i's own character,
// `Copy(i, j)` peer j's character as peer i has it.
struct PeersMatch : ::testing::Test {
    explicit PeersMatch(std::vector<std::string> names = {"Ann", "Bob", "Carl"});
    GameWorlds w;
    std::vector<GamePeer*> peers;
    bool Meet(float settle, game::GameMode mode = game::GameMode::PvP, const std::vector<game::TeamID>& sides = {});
    game::CharacterMotor* Own(std::size_t i);
    game::CharacterMotor* Copy(std::size_t i, std::size_t j);
};

// Ann and Bob on one service. `Meet` puts them in one match on the farm (each on the side
// given), lets `settle` seconds pass and finds each one's character and its copy on the other's
// peer; false when they did not meet.
struct TwoPeerMatch : ::testing::Test {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    GamePeer& b = w.AddPeer("Bob");
    game::CharacterMotor* ann = nullptr;  // on Ann's peer
    game::CharacterMotor* bob = nullptr;  // on Bob's peer
    game::CharacterMotor* annOnBob = nullptr;
    game::CharacterMotor* bobOnAnn = nullptr;

    bool Meet(float settle, game::GameMode mode = game::GameMode::PvP, game::TeamID teamA = game::TeamID::None,
              game::TeamID teamB = game::TeamID::None);
};

// A damage receiver that notes every blow with the world's time.
class HitLog final : public engine::Behaviour, public game::IDamageReciver {
    ENGINE_COMPONENT(HitLog, engine::Behaviour)
public:
    struct Hit {
        float val;
        int from;
        float at;
    };
    std::vector<Hit> hits;
    float total() const;
    void Damage(float val, int fromWhom) override;
    void Heal(float) override {}
};

// A world with the game's assets and no network, for single-character tests.
std::unique_ptr<engine::World> MakeLocalWorld(const std::filesystem::path& profile);

}  // namespace gametest
