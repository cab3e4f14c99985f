/*
 * Puts several game worlds on one in-process room service and brings them into the same match for
 * tests. Peers are added and connected first, then entered into a room that the first caller
 * creates and later ones join; the MeetInMatch helpers do this for a group and run the worlds
 * until each peer has the others' characters. Lookups go through In, so that statics such as
 * GameController::instance are read for that peer's world. The fixtures build on these helpers and
 * give tests the characters.
 */
#include "GameWorlds.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "game/character/CharacterMotor.h"
#include "game/data/EnumText.h"
#include "game/match/GameController.h"
#include "game/net/MultiplayerController.h"

namespace gametest {

using namespace netservice;

std::unique_ptr<engine::World> MakeLocalWorld(const std::filesystem::path& profile) {
    engine::WorldOptions o;
    o.assetRoot = std::getenv("GAME_ASSETS");
    o.profileDir = profile.string();
    return std::make_unique<engine::World>(o);
}

namespace {
// A benchmark's main sets none: it runs from the source tree.
std::string GameAssets() {
    const char* v = std::getenv("GAME_ASSETS");
    // An unset and an empty variable both give the relative path, which depends on the working
    // directory.
    return v && *v ? v : "assets";
}
}  // namespace

GamePeer& GameWorlds::AddBarePeer(const std::string& nickname) {
    testsupport::WorldSetup setup;
    setup.assetRoot = GameAssets();
    setup.keepLog = false;
    GamePeer& p = Add(setup);
    // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a value:
    // after a failure the peer is still returned, perhaps unconnected.
    EXPECT_TRUE(p.net->ConnectUsingSettings("1"));
    EXPECT_TRUE(RunUntil([&] { return p.net->connectionState() == ClientState::ConnectedToMaster; }));
    p.net->SetNickname(nickname);
    return p;
}

GamePeer& GameWorlds::AddPeer(const std::string& nickname, testsupport::TransportWrap wrap) {
    testsupport::WorldSetup setup;
    setup.assetRoot = GameAssets();
    // Having a scene is what later makes EnterMatch wait for the map on this peer.
    setup.scene = "MainMenu";
    setup.wrapTransport = std::move(wrap);
    GamePeer& p = Add(setup);
    Step();
    // The version the session controller would send.
    EXPECT_TRUE(p.net->ConnectUsingSettings("1"));
    EXPECT_TRUE(RunUntil([&] { return p.net->connectionState() == ClientState::ConnectedToMaster; }));
    p.net->SetNickname(nickname);
    return p;
}

void GameWorlds::EnterMatch(GamePeer& p, const std::string& room, game::MapID map, game::GameMode mode,
                            std::uint8_t maxPlayers) {
    // Set in this peer's own world before it joins or creates the room.
    In(p, [&] { game::MultiplayerController::gameType = mode; });
    // "1" is the version the peers connect with. When the room exists, the mode and map properties
    // and maxPlayers go unused, so a joiner should pass the creator's map: the scene awaited below
    // is named after this call's argument.
    if (server.FindRoom("1", room)) {
        p.net->JoinRoom(room);
    } else {
        Table props;
        props["md"] = Value(static_cast<std::uint8_t>(mode));
        props["mp"] = Value(static_cast<std::uint8_t>(map));
        RoomOptions options;
        options.maxPlayers = maxPlayers;
        p.net->CreateRoom(room, options, props);
    }
    // A failed ASSERT leaves only this function; the caller carries on and has to notice by its
    // own checks.
    ASSERT_TRUE(RunUntil([&] { return p.net->inRoom(); }));
    if (p.world->activeSceneName().empty()) return;  // a bare peer has no scenes
    const std::string scene = game::EnumName(map);
    ASSERT_TRUE(RunUntil([&] { return p.world->activeSceneName() == scene; })) << p.world->activeSceneName();
}

namespace peers {

game::CharacterMotor* Ours(GameWorlds& w, GamePeer& p) {
    return w.In(p, [] {
        game::GameController* gc = game::GameController::instance;
        return gc ? gc->OurPlayer.get() : nullptr;
    });
}

game::CharacterMotor* CopyOn(GameWorlds& w, GamePeer& p) {
    return w.In(p, [] {
        game::GameController* gc = game::GameController::instance;
        return gc && gc->OtherPlayers.size() == 1 ? gc->OtherPlayers[0].get() : nullptr;
    });
}

game::CharacterMotor* CopyOf(GameWorlds& w, GamePeer& p, const game::CharacterMotor* owner) {
    // The view id is the same on every peer, which lets one world's character be matched in
    // another. `owner` is read here and must not be null.
    return CopyOf(w, p, owner->ViewId());
}

game::CharacterMotor* CharacterOn(GameWorlds& w, GamePeer& p, int viewId) {
    return w.In(p, [viewId]() -> game::CharacterMotor* {
        // Searches the whole world instead of the match's player lists, so the peer's own
        // character can be found too.
        for (game::CharacterMotor* c : engine::FindObjectsOfType<game::CharacterMotor>())
            if (c->ViewId() == viewId) return c;
        return nullptr;
    });
}

game::CharacterMotor* CopyOf(GameWorlds& w, GamePeer& p, int id) {
    return w.In(p, [id]() -> game::CharacterMotor* {
        game::GameController* gc = game::GameController::instance;
        if (!gc) return nullptr;
        for (auto& c : gc->OtherPlayers)
            if (c && c->ViewId() == id) return c.get();
        return nullptr;
    });
}

bool MeetInMatch(GameWorlds& w, GamePeer& a, GamePeer& b, game::GameMode mode, game::TeamID teamA, game::TeamID teamB) {
    for (auto [p, team] : {std::pair{&a, teamA}, std::pair{&b, teamB}}) {
        w.EnterMatch(*p, "R", game::MapID::Farm, mode);
        if (team != game::TeamID::None) w.In(*p, [team] { game::MultiplayerController::JoinToTeam(team); });
    }
    // Found by view, so that bots the master runs are no obstacle.
    return w.RunUntil([&] { return Ours(w, a) && Ours(w, b) && CopyOf(w, b, Ours(w, a)) && CopyOf(w, a, Ours(w, b)); });
}

bool MeetInMatch(GameWorlds& w, const std::vector<GamePeer*>& who, game::GameMode mode,
                 const std::vector<game::TeamID>& sides) {
    for (std::size_t i = 0; i < who.size(); ++i) {
        w.EnterMatch(*who[i], "R", game::MapID::Farm, mode);
        // `sides` may be shorter than `who`; with three peers and one side, peers 1 and 2 join no
        // team here.
        if (i < sides.size() && sides[i] != game::TeamID::None)
            w.In(*who[i], [team = sides[i]] { game::MultiplayerController::JoinToTeam(team); });
    }
    // Checks each ordered pair, so three peers need 3 own characters and 6 copies before the wait
    // ends.
    return w.RunUntil([&] {
        for (GamePeer* p : who) {
            game::CharacterMotor* own = Ours(w, *p);
            if (!own) return false;
            for (GamePeer* q : who)
                if (q != p && !CopyOf(w, *q, own)) return false;
        }
        return true;
    });
}

}  // namespace peers

PeersMatch::PeersMatch(std::vector<std::string> names) {
    for (const std::string& n : names) peers.push_back(&w.AddPeer(n));
}

bool PeersMatch::Meet(float settle, game::GameMode mode, const std::vector<game::TeamID>& sides) {
    if (!peers::MeetInMatch(w, peers, mode, sides)) return false;
    w.Run(settle);
    return true;
}

game::CharacterMotor* PeersMatch::Own(std::size_t i) { return peers::Ours(w, *peers.at(i)); }

game::CharacterMotor* PeersMatch::Copy(std::size_t i, std::size_t j) {
    // A peer has no copy of itself among the other players, so i == j gives its own character.
    // Otherwise peer j's character must already exist.
    return i == j ? Own(i) : peers::CopyOf(w, *peers.at(i), Own(j));
}

bool TwoPeerMatch::Meet(float settle, game::GameMode mode, game::TeamID teamA, game::TeamID teamB) {
    if (!peers::MeetInMatch(w, a, b, mode, teamA, teamB)) return false;
    w.Run(settle);
    // Looked up after the settling time, so the pointers are those of that moment; a copy that has
    // gone by then makes the result false.
    ann = peers::Ours(w, a);
    bob = peers::Ours(w, b);
    annOnBob = peers::CopyOf(w, b, ann);
    bobOnAnn = peers::CopyOf(w, a, bob);
    return annOnBob && bobOnAnn;
}

ENGINE_REGISTER(HitLog) {}

float HitLog::total() const {
    float t = 0;
    for (const Hit& h : hits) t += h.val;
    return t;
}

void HitLog::Damage(float val, int fromWhom) { hits.push_back({val, fromWhom, engine::Time::time()}); }

}  // namespace gametest
