/*
 * Plays short matches between simulated peers and checks what each peer's controller, characters
 * and arena end up holding. A match test builds a GameWorlds, adds peers, sends them into a room
 * with EnterMatch, steps time with Run, Step or RunUntil, and then compares state. Singletons such
 * as GameController::instance belong to one peer's world, so they are read inside In for that
 * peer. State that comes over the network needs a wait before it is read. The Arena test does
 * without peers and builds its points by hand in one local world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "game/character/CharacterMotor.h"
#include "game/match/ArenaScript.h"
#include "game/data/DataModel.h"
#include "game/match/GameController.h"
#include "game/net/MultiplayerController.h"
#include "netservice/client/NetworkView.h"

using namespace game;
using gametest::GamePeer;
using gametest::GameWorlds;

namespace {

// Looks the singleton up again inside p's world on each call, so the result is that peer's
// controller and is null while it has none.
GameController* Controller(GameWorlds& w, GamePeer& p) {
    return w.In(p, [] { return GameController::instance.get(); });
}

// Two characters given the same point push each other apart a little: up to 1.4 m, by when
// the copies' first states land on the room's send grid. Spawn points are 8 m and more apart.
bool NearAny(engine::Vector3 pos, const std::vector<engine::Ref<engine::Transform>>& points) {
    // The 2 m limit lies between the 1.4 m push and the 8 m spacing, so a pushed character still
    // matches its own point and cannot match a neighbour's. Null entries are skipped, and an empty
    // list gives false.
    for (auto& t : points)
        if (t && (t->position() - pos).magnitude() < 2.0f) return true;
    return false;
}

TEST(Match, ThreePeersAgreeOnStartAndSeeEachOther) {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    GamePeer& b = w.AddPeer("Bob");
    GamePeer& c = w.AddPeer("Cid");
    for (GamePeer* p : {&a, &b, &c}) w.EnterMatch(*p, "R", MapID::Farm, GameMode::PvP);
    // Three peers make one own character and two others on each. The null test comes first because
    // the poll may run before a peer has its controller.
    ASSERT_TRUE(w.RunUntil([&] {
        for (GamePeer* p : {&a, &b, &c}) {
            GameController* gc = Controller(w, *p);
            if (!gc || !gc->OurPlayer || gc->OtherPlayers.size() != 2 || !gc->isJoinedRoom) return false;
        }
        return true;
    }));
    // Ann's value is the reference: all three must hold the same start time, or their match clocks
    // would disagree.
    const double st = Controller(w, a)->gameStartTime;
    for (GamePeer* p : {&a, &b, &c}) {
        GameController* gc = Controller(w, *p);
        EXPECT_DOUBLE_EQ(gc->gameStartTime, st);
        // Exactly one character of our own, standing where a spawn point is.
        int mine = 0;
        // The search has to run in this peer's world. It finds the copies of the other players
        // too, so IsMine picks out the peer's own.
        w.In(*p, [&] {
            for (CharacterMotor* m : engine::FindObjectsOfType<CharacterMotor>())
                if (m->IsMine()) ++mine;
            ArenaScript* arena = ArenaScript::instance;
            EXPECT_TRUE(NearAny(gc->OurPlayer->transform()->position(), arena->RespawnPoints));
        });
        EXPECT_EQ(mine, 1);
    }
    int disconnected = 0;
    // Subscribed after everyone has joined and just before Cid leaves, so the count covers this
    // one departure, as seen by Ann alone.
    w.In(a, [&] { GameController::PlayerDisconnected->Subscribe([&](CharacterMotor*) { ++disconnected; }); });
    c.net->LeaveRoom();
    ASSERT_TRUE(w.RunUntil([&] {
        return Controller(w, a)->OtherPlayers.size() == 1 && Controller(w, b)->OtherPlayers.size() == 1;
    }));
    EXPECT_EQ(disconnected, 1);
}

// One requested room size and whether the room should still be open afterwards. 20 and 21 sit on
// either side of the limit, and 0 has to close the room as well.
struct LimitCase {
    std::uint8_t maxPlayers;
    bool staysOpen;
};
class RoomLimits : public ::testing::TestWithParam<LimitCase> {};

// On a service that bounds no room size (ours keeps rooms to 1..20): the game closes the room.
TEST_P(RoomLimits, CloseRoomsWithoutASaneLimit) {
    netservice::ServerConfig unbounded;
    // 255 is the largest value maxPlayers can hold, so no size in the cases exceeds the service's
    // own bound. It must be set before GameWorlds is built from the config.
    unbounded.maxRoomSize = 255;
    GameWorlds w({}, unbounded);
    GamePeer& a = w.AddPeer("Ann");
    w.EnterMatch(a, "R", MapID::Farm, GameMode::PvP, GetParam().maxPlayers);
    w.Run(0.5f);
    EXPECT_EQ(a.net->room()->IsOpen(), GetParam().staysOpen);
}
INSTANTIATE_TEST_SUITE_P(Cases, RoomLimits,
                         ::testing::Values(LimitCase{0, false}, LimitCase{25, false}, LimitCase{21, false},
                                           LimitCase{20, true}, LimitCase{8, true}),
                         [](const ::testing::TestParamInfo<LimitCase>& info) {
                             // to_string takes the byte as a number, so 20 gives "Limit20". The
                             // limit is the whole name, so two cases with the same limit would
                             // clash.
                             return "Limit" + std::to_string(info.param.maxPlayers);
                         });

TEST(Match, NonMasterWritesStartTimeAfterThirtyFrames) {
    GameWorlds w;
    // The master has no match scene, so it never writes "st".
    GamePeer& master = w.AddBarePeer("Ann");
    GamePeer& other = w.AddPeer("Bob");
    // Ann enters first and so is the room's master; Bob joins the room she made.
    w.EnterMatch(master, "R", MapID::Farm, GameMode::PvP, 20);
    w.EnterMatch(other, "R", MapID::Farm, GameMode::PvP);
    const auto hasStartTime = [&] { return master.net->room()->Property("st") != nullptr; };
    int frames = 0;
    // The cap of 200 frames turns a start time that never arrives into a failed check instead of
    // an endless loop.
    while (!hasStartTime() && frames < 200) {
        w.Step();
        ++frames;
    }
    EXPECT_TRUE(hasStartTime());
    // Only the lower bound is checked: Bob must leave the master at least 30 frames to write the
    // value before he does so himself.
    EXPECT_GE(frames, 30);
    ASSERT_TRUE(w.RunUntil([&] { return Controller(w, other)->isJoinedRoom; }));
    // Get hands back a pointer, which is checked before the comparison reads through it.
    const double* st = master.net->room()->Property("st")->Get<double>();
    ASSERT_NE(st, nullptr);
    EXPECT_DOUBLE_EQ(Controller(w, other)->gameStartTime, *st);
}

TEST(Match, CreatingOurPlayerTwiceMakesOneCharacter) {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    w.EnterMatch(a, "R", MapID::Farm, GameMode::PvP);
    ASSERT_TRUE(w.RunUntil([&] { return Controller(w, a)->OurPlayer.get() != nullptr; }));
    // The match has already made the character by now, so these are a second and a third request,
    // and both must change nothing.
    w.In(a, [&] {
        Controller(w, a)->CreateOurPlayer();
        Controller(w, a)->CreateOurPlayer();
    });
    w.Run(0.2f);
    EXPECT_EQ(w.In(a, [] { return engine::FindObjectsOfType<CharacterMotor>().size(); }), 1u);
}

TEST(Match, TeamFightPlacesPlayersOnTheirTeamsPoints) {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    w.EnterMatch(a, "R", MapID::Farm, GameMode::TeamFight);
    // Gives the game time to create a character too early; without this run the next check would
    // prove little.
    w.Run(0.1f);
    EXPECT_FALSE(Controller(w, a)->OurPlayer);  // a team mode waits for the player's team
    w.In(a, [] { MultiplayerController::JoinToTeam(TeamID::TeamB); });
    ASSERT_TRUE(w.RunUntil([&] { return Controller(w, a)->OurPlayer.get() != nullptr; }));
    w.In(a, [&] {
        CharacterMotor* me = Controller(w, a)->OurPlayer.get();
        EXPECT_EQ(me->myTeam, TeamID::TeamB);
        EXPECT_TRUE(NearAny(me->transform()->position(), ArenaScript::instance->TeanBRespawnPoints));
    });
}

// The spawn point nearest to `pos` (two characters on one point push apart a little).
engine::Transform* NearestPoint(engine::Vector3 pos, const std::vector<engine::Ref<engine::Transform>>& points) {
    // Stays null if the list is empty or holds only null entries. The comparison is strict, so of
    // two equally near points the earlier one wins.
    engine::Transform* best = nullptr;
    for (auto& t : points)
        if (t && (!best || (t->position() - pos).magnitude() < (best->position() - pos).magnitude())) best = t.get();
    return best;
}

TEST(Match, TheCharacterFacesItsSpawnPointsWayWhenCreatedAndWhenBackFromPause) {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    // Team B's points face south, so the identity rotation would face the wrong way.
    w.EnterMatch(a, "R", MapID::Farm, GameMode::TeamFight);
    w.In(a, [] { MultiplayerController::JoinToTeam(TeamID::TeamB); });
    ASSERT_TRUE(w.RunUntil([&] { return Controller(w, a)->OurPlayer.get() != nullptr; }));
    // Finds the character and its nearest point afresh on each call, so it serves both before and
    // after the pause. It also checks that the point is turned more than 90 degrees from heading
    // 0; otherwise an unrotated character could pass.
    auto headingGap = [&] {
        return w.In(a, [&] {
            engine::Transform* me = Controller(w, a)->OurPlayer->transform();
            engine::Transform* point = NearestPoint(me->position(), ArenaScript::instance->TeanBRespawnPoints);
            EXPECT_GT(std::fabs(engine::Mathf::DeltaAngle(point->eulerAngles().y, 0.0f)), 90.0f);
            return std::fabs(engine::Mathf::DeltaAngle(me->eulerAngles().y, point->eulerAngles().y));
        });
    };
    EXPECT_LT(headingGap(), 1.0f);
    w.In(a, [&] {
        CharacterMotor* me = Controller(w, a)->OurPlayer.get();
        // Heading 37 is about 143 degrees away from south, so the last check passes only if coming
        // back from pause turns the character again.
        me->transform()->SetRotation(engine::Quaternion::Euler(0, 37, 0));
        me->EnterPauseMode();
        me->OutFromPauseMode();
    });
    w.Run(0.1f);
    EXPECT_LT(headingGap(), 1.0f);
}

TEST(Match, TeamColoursAndPoints) {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    w.EnterMatch(a, "R", MapID::Farm, GameMode::TeamFight);
    w.Run(0.1f);
    w.In(a, [&] {
        GameController* gc = GameController::instance;
        DataModel* data = DataModel::instance;
        // Set directly, because the colours below depend on which team is the player's own.
        MultiplayerController::playerSelectedTeamID = TeamID::TeamB;
        EXPECT_EQ(gc->GetTeamColor(TeamID::None), (engine::Color{1, 0, 1, 1}));
        EXPECT_EQ(gc->GetTeamColor(TeamID::TeamB), data->teamA_Color);  // my own team in team A's colour
        EXPECT_EQ(gc->GetTeamColor(TeamID::TeamA), data->teamB_Color);
        // The mode changes under the running match: the same calls that gave team colours must now
        // give white.
        MultiplayerController::gameType = GameMode::Sandbox;
        EXPECT_EQ(gc->GetTeamColor(TeamID::None), engine::Color::white());
        EXPECT_EQ(gc->GetTeamColor(TeamID::TeamA), engine::Color::white());
        ArenaScript* arena = ArenaScript::instance;
        // The team passed is None, yet team B's points are expected, since TeamB is the selected
        // team. Ten calls make a lucky pick from another list unlikely.
        for (int i = 0; i < 10; ++i)
            EXPECT_TRUE(NearAny(arena->GetRespawnPoint(TeamID::None)->position(), arena->TeanBRespawnPoints));
    });
}

}  // namespace

namespace {

TEST(Match, OnlyTheOwnerSpeaksForItsCharacter) {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    GamePeer& b = w.AddPeer("Bob");
    for (GamePeer* p : {&a, &b}) w.EnterMatch(*p, "R", MapID::Farm, GameMode::PvP);
    // Both sides must have each other's copy before index 0 is read below; with two peers, Bob's
    // only other player is Ann.
    ASSERT_TRUE(w.RunUntil([&] { return Controller(w, a)->OtherPlayers.size() == 1 && Controller(w, b)->OtherPlayers.size() == 1; }));
    CharacterMotor* annOnBob = Controller(w, b)->OtherPlayers[0].get();
    CharacterMotor* annOnAnn = Controller(w, a)->OurPlayer.get();
    // Bob claims Ann started shooting: refused on Ann's peer.
    w.In(b, [&] { annOnBob->photonView()->RPC("StartShootRPC", netservice::RpcTarget::Others); });
    // Waiting for the refusal to be counted proves the call reached Ann, so the flag checked next
    // is false because she refused it and not because it was still on its way.
    EXPECT_TRUE(w.RunUntil([&] { return a.net->refusedCalls() > 0; }, 3.0f));
    EXPECT_FALSE(annOnAnn->isNowShooting);
    // Ann herself: every peer follows.
    w.In(a, [&] { annOnAnn->StartShoot(); });
    ASSERT_TRUE(w.RunUntil([&] { return annOnBob->isNowShooting; }, 1.0f));
}

TEST(Arena, EmptyPointListsFallBackToTheOthers) {
    gametest::TempProfile profile;
    auto world = gametest::MakeLocalWorld(profile.path);
    engine::WorldScope scope(*world);
    engine::GameObject* general = engine::GameObject::Create("SpawnPoints");
    engine::GameObject::Create("P0", general->transform())->transform()->SetPosition({5, 0, 5});
    engine::GameObject* arenaObject = engine::GameObject::Create("Arena");
    // Kept inactive while the component is added, so that the arena has its container before it
    // becomes active.
    arenaObject->SetActive(false);
    auto* arena = arenaObject->AddComponent<ArenaScript>();
    arena->RespawnPointsContainer = general->transform();
    arenaObject->SetActive(true);
    // P0 is the only point in this world and no team has points of its own, so each team must be
    // given P0 and never null.
    for (TeamID team : {TeamID::None, TeamID::TeamA, TeamID::TeamB}) {
        engine::Transform* p = arena->GetRespawnPoint(team);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->gameObject()->name, "P0");
    }
    EXPECT_EQ(arena->GetRandomRespawnPoint()->gameObject()->name, "P0");
    // With the list left as created, Pets is allowed; once the list names only Props, Pets is
    // refused.
    EXPECT_TRUE(arena->IsCategoryAllowed(InventoryCategoryType::Pets));
    arena->allowedInvCategories = {InventoryCategoryType::Props};
    EXPECT_FALSE(arena->IsCategoryAllowed(InventoryCategoryType::Pets));
}

}  // namespace

namespace {
// A hostile peer's instantiate sent straight to the session, past its own client's checks.
void SendRawInstantiate(GameWorlds& w, GamePeer& p, const std::string& templateName, int slot) {
    w.In(p, [&] {
        netservice::Instantiate m;
        // The id is built from the sender's own actor number: actor 2 with slot 1 gives 2 *
        // kViewsPerActor + 201. Each call needs its own slot to keep the ids distinct.
        m.viewIds = {p.net->localActor() * netservice::kViewsPerActor + 200 + slot};
        m.templateName = templateName;
        m.data = {netservice::Value(std::uint8_t(0))};
        p.net->session().SendInstantiate(m);
    });
}
}  // namespace

TEST(Match, APeersInstantiateOfAMatchControllerOrOfMoreCharactersBuildsNothingElsewhere) {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    GamePeer& b = w.AddPeer("Bob");
    for (GamePeer* p : {&a, &b}) w.EnterMatch(*p, "R", MapID::Farm, GameMode::PvP);
    ASSERT_TRUE(w.RunUntil([&] {
        return Controller(w, a)->OtherPlayers.size() == 1 && Controller(w, b)->OtherPlayers.size() == 1;
    }));
    // Kept to compare by address later: a second controller must neither replace this one nor
    // stand beside it.
    GameController* before = Controller(w, a);
    // A real character id from Bob's data, so the refusals cannot be put down to an unknown
    // template.
    const std::string character = w.In(b, [] { return DataModel::instance->FirstPlayerId(); });
    SendRawInstantiate(w, b, "GameController", 1);
    for (int i = 2; i < 12; ++i) SendRawInstantiate(w, b, character, i);
    w.Run(0.5f);
    EXPECT_EQ(Controller(w, a), before);
    EXPECT_EQ(w.In(a, [] { return engine::FindObjectsOfType<GameController>().size(); }), 1u);
    EXPECT_EQ(Controller(w, a)->OtherPlayers.size(), 1u);
    // Ann's own character and her copy of Bob's, with none of the ten extra ones.
    EXPECT_EQ(w.In(a, [] { return engine::FindObjectsOfType<CharacterMotor>().size(); }), 2u);
    // One controller in slot 1 and ten characters in slots 2 to 11 make 11, so each request was
    // refused and counted, not lost on the way.
    EXPECT_EQ(a.net->refusedInstantiates(), 11u);
}
