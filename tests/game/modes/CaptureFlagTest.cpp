// Capture the flag across three peers on the in-process room service: the master alone decides
// pick-ups, captures and returns and every peer sees the same; a carrier killed drops the flag
// where he fell; a newcomer hears scores, carriers and a dropped flag's place; a non-master's
// decision calls change nothing; the match end sends the flags home and the final table pays;
// a capture and a drop look the same on every peer over a lossy link too.
// And the maps: two flags on bases out of each other's sight, each base with its team's point.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterMotor.h"
#include "game/character/DamageReciver2.h"
#include "game/ui/match/GameMessageLogger.h"
#include "game/data/LocalStore.h"
#include "game/match/GameController.h"
#include "game/modes/CaptureFlagModeManager.h"
#include "game/modes/Flag.h"
#include "game/modes/FlagPoint.h"
#include "game/net/MultiplayerController.h"
#include "game/ui/match/CaptureFlagFinalTable.h"
#include "game/ui/match/FinalTable.h"
#include "game/ui/match/FragsWidget.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"

using namespace game;
using engine::Vector3;
using gametest::GamePeer;
using gametest::GameWorlds;
using gametest::peers::CopyOf;
using gametest::peers::Ours;
using netservice::RpcTarget;

namespace {

constexpr TeamID A = TeamID::TeamA, B = TeamID::TeamB;
// Open ground of the farm's track, far from both bases.
const Vector3 Field{0, 0.1f, -14};

// A dropped flag stands on the ground under the spot where its carrier fell.
bool LiesAt(Vector3 flag, Vector3 spot) {
    return std::hypot(flag.x - spot.x, flag.z - spot.z) < 0.05f && std::fabs(flag.y) < 0.02f;
}

struct FlagMatch : ::testing::Test {
    explicit FlagMatch(netservice::LinkConditions link = {}, float settle = 0.6f) : w(link), settle_(settle) {}
    GameWorlds w;
    float settle_;
    GamePeer& ann = w.AddPeer("Ann");  // the master
    GamePeer& bob = w.AddPeer("Bob");
    GamePeer* carl = nullptr;
    std::vector<GamePeer*> peers{&ann, &bob};

    // Ann and Bob meet; Carl too unless he is to come later.
    void Enter(bool withCarl = true, std::vector<TeamID> teams = {A, B, A}) {
        if (withCarl) AddCarl();
        for (std::size_t i = 0; i < peers.size(); ++i) Join(*peers[i], teams[i]);
        ASSERT_TRUE(AllMet());
        w.Run(0.3f);
    }
    void AddCarl() {
        carl = &w.AddPeer("Carl");
        peers.push_back(carl);
    }
    void Join(GamePeer& p, TeamID team) {
        w.EnterMatch(p, "R", MapID::Farm, GameMode::CaptureFlag);
        w.In(p, [&] { MultiplayerController::JoinToTeam(team); });
    }
    bool AllMet() {
        return w.RunUntil([&] {
            for (GamePeer* p : peers)
                if (!Ours(w, *p) || w.In(*p, [] { return GameController::instance->OtherPlayers.size(); }) != peers.size() - 1)
                    return false;
            return true;
        });
    }
    // A character as peer `p` has it: its own, or its copy there.
    CharacterMotor* On(GamePeer& p, CharacterMotor* c) {
        CharacterMotor* mine = Ours(w, p);
        return mine && mine->ViewId() == c->ViewId() ? mine : CopyOf(w, p, c);
    }
    Flag* FlagOf(GamePeer& p, TeamID team) {
        return w.In(p, [team]() -> Flag* {
            for (Flag* f : engine::FindObjectsOfType<Flag>())
                if (f->myTeam == team) return f;
            return nullptr;
        });
    }
    Vector3 Base(TeamID team) { return FlagOf(ann, team)->initPos->position(); }
    // The owner moves his character; its copies follow the stream.
    void Place(GamePeer& owner, Vector3 at) {
        CharacterMotor* c = Ours(w, owner);
        w.In(owner, [&] { c->transform()->SetPosition(at + Vector3{0, 0.1f, 0}); });
    }
    void Settle() { w.Run(settle_); }
    std::pair<int, int> Scores(GamePeer& p) {
        return w.In(p, [] {
            CaptureFlagModeManager* m = CaptureFlagModeManager::instance;
            return m ? std::pair{m->teamAScore, m->teamBScore} : std::pair{-1, -1};
        });
    }
    // On every peer: the flag's state and carrier (a view id, 0 for none).
    void ExpectEverywhere(TeamID team, Flag::State state, CharacterMotor* carrier, const char* where) {
        for (GamePeer* p : peers) {
            Flag* f = FlagOf(*p, team);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(static_cast<int>(f->state()), static_cast<int>(state)) << where << " on " << p->net->localActor();
            CharacterMotor* seen = f->myOwner.get();
            EXPECT_EQ(seen ? seen->ViewId() : 0, carrier ? carrier->ViewId() : 0) << where;
        }
    }
    // Steps `seconds`; whether the flag stayed in `state` on every peer at every step.
    bool StaysEverywhere(TeamID team, Flag::State state, float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            w.Step();
            for (GamePeer* p : peers)
                if (FlagOf(*p, team)->state() != state) return false;
        }
        return true;
    }
    // `killer`'s peer finds a deadly hit on `victim`'s copy, as a bullet would.
    void Kill(GamePeer& killer, CharacterMotor* victim) {
        CharacterMotor* target = On(killer, victim);
        const int by = Ours(w, killer)->ViewId();
        w.In(killer, [&] { target->GetComponent<DamageReciver2>()->Damage(250, by); });
    }
};

TEST_F(FlagMatch, ATeamCannotLiftItsFlagFromItsBaseTheOtherTeamCanAndItFloatsOverTheCarrier) {
    Enter();
    CharacterMotor* annC = Ours(w, ann);
    CharacterMotor* bobC = Ours(w, bob);
    Place(ann, Base(A));
    Settle();
    ExpectEverywhere(A, Flag::State::Home, nullptr, "ann on her base");
    Place(ann, Field);
    Place(bob, Base(A));
    Settle();
    ExpectEverywhere(A, Flag::State::Carried, bobC, "bob on ann's base");
    // Over his head, at half size, with the carrier's mark, wherever he goes, on every peer.
    Place(bob, Field + Vector3{3, 0, 0});
    Settle();
    for (GamePeer* p : peers) {
        Flag* f = FlagOf(*p, A);
        const Vector3 head = On(*p, bobC)->transform()->position() + Vector3{0, Flag::CarryHeight, 0};
        EXPECT_LT(Vector3::Distance(f->transform()->position(), head), 0.05f);
        EXPECT_FLOAT_EQ(f->transform()->localScale().y, Flag::CarriedScale);
        EXPECT_TRUE(f->carrierMarker->gameObject()->activeInHierarchy());
    }
    ExpectEverywhere(B, Flag::State::Home, nullptr, "bob's own flag");
    EXPECT_EQ(Scores(bob), std::pair(0, 0));
    (void)annC;
}

TEST_F(FlagMatch, ACaptureCountsOnlyAtTheOtherTeamsPointAndTheFlagGoesHomeOnEveryPeer) {
    Enter();
    CharacterMotor* bobC = Ours(w, bob);
    Place(bob, Base(A));
    Settle();
    ExpectEverywhere(A, Flag::State::Carried, bobC, "taken");
    // Brought back onto the flag's own point it scores nothing: only team A takes it home there.
    Place(bob, Field);
    Settle();
    Place(bob, Base(A) + Vector3{1.2f, 0, 0.8f});
    EXPECT_TRUE(StaysEverywhere(A, Flag::State::Carried, 1.0f));
    ExpectEverywhere(A, Flag::State::Carried, bobC, "on its own point");
    for (GamePeer* p : peers) EXPECT_EQ(Scores(*p), std::pair(0, 0));
    Place(bob, Base(B));
    Settle();
    ExpectEverywhere(A, Flag::State::Home, nullptr, "captured");
    for (GamePeer* p : peers) {
        EXPECT_EQ(Scores(*p), std::pair(0, 1));
        EXPECT_LT(Vector3::Distance(FlagOf(*p, A)->transform()->position(), Base(A)), 0.01f);
        EXPECT_FLOAT_EQ(FlagOf(*p, A)->transform()->localScale().y, 1.0f);
    }
    // The frags widget: our team's flags first.
    auto hud = [&](GamePeer& p) {
        return w.In(p, [] {
            FragsWidget* f = engine::FindObjectOfType<FragsWidget>();
            return f->myScoreLabel->text + ":" + f->otherScoreLabel->text;
        });
    };
    w.Step();
    EXPECT_EQ(hud(ann), "0:1");
    EXPECT_EQ(hud(bob), "1:0");
    EXPECT_EQ(hud(*carl), "0:1");
    // The carrier's own screen says so, though his peer is not the master.
    EXPECT_EQ(w.In(bob, [] { return GameMessageLogger::instance.get()->Shown(); }), CaptureFlagModeManager::CapturedMessage);
    EXPECT_NE(w.In(ann, [] { return GameMessageLogger::instance.get()->Shown(); }), CaptureFlagModeManager::CapturedMessage);
}

TEST_F(FlagMatch, AKilledCarrierDropsTheFlagWhereHeFellAndHisRivalsTakeItHomeWithoutAScore) {
    Enter();
    CharacterMotor* bobC = Ours(w, bob);
    CharacterMotor* carlC = Ours(w, *carl);
    Place(bob, Base(A));
    Settle();
    ExpectEverywhere(A, Flag::State::Carried, bobC, "taken");
    const Vector3 fell = Field + Vector3{-2, 0, 1};
    Place(bob, fell);
    Settle();
    const Vector3 spot = bobC->transform()->position();
    Kill(*carl, bobC);
    ASSERT_TRUE(w.RunUntil([&] { return !bobC->IsAlive(); }, 2.0f));
    Settle();
    ExpectEverywhere(A, Flag::State::Dropped, nullptr, "dropped");
    for (GamePeer* p : peers) {
        Flag* f = FlagOf(*p, A);
        EXPECT_TRUE(LiesAt(f->transform()->position(), spot)) << p->net->localActor();
        EXPECT_FLOAT_EQ(f->transform()->localScale().y, 1.0f);
    }
    // A dropped flag is anyone's: Carl lifts his own team's flag and takes it to his point.
    Place(*carl, spot + Vector3{0.3f, 0, 0});
    Settle();
    ExpectEverywhere(A, Flag::State::Carried, carlC, "carl lifts it");
    Place(*carl, Base(A) + Vector3{1.0f, 0, 1.0f});
    Settle();
    ExpectEverywhere(A, Flag::State::Home, nullptr, "returned");
    for (GamePeer* p : peers) {
        EXPECT_EQ(Scores(*p), std::pair(0, 0));
        EXPECT_LT(Vector3::Distance(FlagOf(*p, A)->transform()->position(), Base(A)), 0.01f);
    }
}

TEST_F(FlagMatch, ANewcomerHearsTheScoresTheCarrierAndWhereADroppedFlagLies) {
    Enter(false);
    CharacterMotor* annC = Ours(w, ann);
    CharacterMotor* bobC = Ours(w, bob);
    // Bob scores once and takes the flag again; Ann takes his and falls with it.
    Place(bob, Base(A));
    Settle();
    Place(bob, Base(B));
    Settle();
    ASSERT_EQ(Scores(ann), std::pair(0, 1));
    // Ann steps onto the base Bob leaves once he has left it on her screen too: his copy
    // there would push her off the flag.
    Place(bob, Base(A));
    ASSERT_TRUE(w.RunUntil([&] {
        const Vector3 at = CopyOf(w, ann, bobC)->transform()->position();
        return std::hypot(at.x - Base(A).x, at.z - Base(A).z) < 1.0f;
    }, 2.0f));
    Place(ann, Base(B));
    Settle();
    Place(ann, Field);
    Place(bob, Field + Vector3{0, 0, -12});
    Settle();
    const Vector3 spot = annC->transform()->position();
    Kill(bob, annC);
    ASSERT_TRUE(w.RunUntil([&] { return !annC->IsAlive(); }, 2.0f));
    Settle();
    ExpectEverywhere(A, Flag::State::Carried, bobC, "before carl");
    ExpectEverywhere(B, Flag::State::Dropped, nullptr, "before carl");

    AddCarl();
    Join(*carl, A);
    ASSERT_TRUE(AllMet());
    Settle();
    EXPECT_EQ(Scores(*carl), std::pair(0, 1));
    ExpectEverywhere(A, Flag::State::Carried, bobC, "carl in");
    ExpectEverywhere(B, Flag::State::Dropped, nullptr, "carl in");
    EXPECT_TRUE(LiesAt(FlagOf(*carl, B)->transform()->position(), spot));
    EXPECT_EQ(w.In(*carl, [] {
        FragsWidget* f = engine::FindObjectOfType<FragsWidget>();
        return f->myScoreLabel->text + ":" + f->otherScoreLabel->text;
    }), "0:1");
}

TEST_F(FlagMatch, DecisionCallsFromAPeerNotTheMasterChangeNothingAnywhere) {
    Enter();
    CharacterMotor* annC = Ours(w, ann);
    CharacterMotor* bobC = Ours(w, bob);
    Place(ann, Base(B));
    Settle();
    ExpectEverywhere(B, Flag::State::Carried, annC, "ann carries");
    Place(ann, Field);
    Settle();
    const int refusedBefore = w.In(ann, [&] { return static_cast<int>(ann.net->refusedCalls()); });
    // Bob claims team A's flag for himself, sends B's home, names scores, moves a flag, drops Ann's.
    w.In(bob, [&] {
        FlagOf(bob, A)->networkView()->RPC("SetFlagBusy", RpcTarget::All, bobC->ViewId());
        FlagOf(bob, B)->networkView()->RPC("SetFlagBusy", RpcTarget::All, -1);
        FlagOf(bob, A)->networkView()->RPC("SyncFlagPosR", RpcTarget::All, Vector3{5, 0, 5}, false);
        FlagOf(bob, B)->networkView()->RPC("OnDropR", RpcTarget::All);
        CaptureFlagModeManager::instance.get()->networkView()->RPC("SyncCFScore", RpcTarget::All, 0, 9);
    });
    Settle();
    ExpectEverywhere(B, Flag::State::Carried, annC, "after the forgeries");
    ExpectEverywhere(A, Flag::State::Home, nullptr, "after the forgeries");
    for (GamePeer* p : peers) {
        EXPECT_EQ(Scores(*p), std::pair(0, 0));
        EXPECT_LT(Vector3::Distance(FlagOf(*p, A)->transform()->position(), Base(A)), 0.01f);
    }
    EXPECT_GE(w.In(ann, [&] { return static_cast<int>(ann.net->refusedCalls()); }), refusedBefore + 4);
}

// The same over a slow link that loses and reorders: 100 ms each way, 30 ms of jitter, 5 % lost.
struct LossyFlagMatch : FlagMatch {
    static netservice::LinkConditions Lossy() {
        netservice::LinkConditions link;
        link.delayMs = 100;
        link.jitterMs = 30;
        link.lossRate = 0.05;
        return link;
    }
    LossyFlagMatch() : FlagMatch(Lossy(), 1.5f) {}
};

TEST_F(LossyFlagMatch, ACaptureAndADropAtTheSpotOfDeathAreTheSameOnEveryPeer) {
    Enter();
    CharacterMotor* bobC = Ours(w, bob);
    Place(bob, Base(A));
    Settle();
    ExpectEverywhere(A, Flag::State::Carried, bobC, "taken");
    Place(bob, Base(B));
    Settle();
    ExpectEverywhere(A, Flag::State::Home, nullptr, "captured");
    for (GamePeer* p : peers) EXPECT_EQ(Scores(*p), std::pair(0, 1));
    Place(bob, Base(A));
    Settle();
    Place(bob, Field);
    Settle();
    const Vector3 spot = bobC->transform()->position();
    Kill(*carl, bobC);
    ASSERT_TRUE(w.RunUntil([&] { return !bobC->IsAlive(); }, 3.0f));
    Settle();
    ExpectEverywhere(A, Flag::State::Dropped, nullptr, "dropped");
    for (GamePeer* p : peers) EXPECT_TRUE(LiesAt(FlagOf(*p, A)->transform()->position(), spot)) << p->net->localActor();
}

struct FlagMatchEnd : FlagMatch {
    FlagMatchEnd() {
        for (GamePeer* p : {&ann, &bob}) w.In(*p, [] { GameController::gameConfigData->levelDuration = 16; });
    }
    int Coins(GamePeer& p) { return w.In(p, [] { return LocalStore::currencyBalance(); }); }
    int Exp(GamePeer& p) { return w.In(p, [] { return engine::PlayerPrefs::GetInt("PlayerExp"); }); }
    bool MatchEnds() {
        std::vector<int> before;
        for (GamePeer* p : peers) before.push_back(w.In(*p, [] { return GameController::instance->matchesFinished; }));
        return w.RunUntil([&] {
            for (std::size_t i = 0; i < peers.size(); ++i)
                if (w.In(*peers[i], [] { return GameController::instance->matchesFinished; }) == before[i]) return false;
            return true;
        }, 20.0f);
    }
};

TEST_F(FlagMatchEnd, TheEndSendsTheFlagsHomeAndTheTablePaysTheWinnersSevenAndFourteenTheOthersThreeAndSix) {
    Enter(false, {A, B});
    CharacterMotor* bobC = Ours(w, bob);
    // From the start of a match, so the time left is known.
    ASSERT_TRUE(MatchEnds());
    for (GamePeer* p : peers) w.In(*p, [] { GameController::instance->OnClickPlayAgain(); });
    Settle();
    struct Case {
        bool bobScores;
        TeamID winner;
        int annCoins, annExp, bobCoins, bobExp;
    };
    // One rule for both team modes: a level score is a draw, paid as a defeat.
    for (const Case& k : {Case{true, B, 3, 6, 7, 14}, Case{false, TeamID::None, 3, 6, 3, 6}}) {
        if (k.bobScores) {
            Place(bob, Base(A));
            Settle();
            Place(bob, Base(B));
            Settle();
            ASSERT_EQ(Scores(ann), std::pair(0, 1));
        }
        // Bob has team A's flag as the time runs out.
        Place(bob, Base(A));
        EXPECT_TRUE(w.RunUntil([&] {
            for (GamePeer* p : peers) {
                Flag* f = FlagOf(*p, A);
                if (!f || f->state() != Flag::State::Carried || f->myOwner.get() == nullptr) return false;
            }
            return true;
        }, 3.0f));
        ExpectEverywhere(A, Flag::State::Carried, bobC, "at the end");
        const int annCoins = Coins(ann), annExp = Exp(ann), bobCoins = Coins(bob), bobExp = Exp(bob);
        ASSERT_TRUE(MatchEnds());
        w.Step();
        ExpectEverywhere(A, Flag::State::Home, nullptr, "after the end");
        for (GamePeer* p : peers) {
            const auto& last = w.In(*p, [] { return FinalTable::lastShown.get(); });
            ASSERT_TRUE(last.has_value());
            EXPECT_EQ(last->mode, GameMode::CaptureFlag);
            EXPECT_EQ(last->winner, k.winner);
            EXPECT_EQ(Scores(*p), std::pair(0, 0));  // cleared for the next match
        }
        // What the table shows: the result, ours first, our reward.
        for (GamePeer* p : peers) {
            const bool isBob = p == &bob;
            const TeamID mine = isBob ? B : A;
            const std::string shown = w.In(*p, [] {
                CaptureFlagFinalTable* t = engine::FindObjectOfType<CaptureFlagFinalTable>();
                if (!t) return std::string("no table");
                const char* result = t->winLabel->activeSelf() ? "win" : t->defeatLabel->activeSelf() ? "defeat" : "draw";
                return std::string(result) + " " + t->teamAScoreText->text + ":" + t->teamBScoreText->text + " " +
                       t->totalCoinsLabel->text + "/" + t->totalExpLabel->text;
            });
            const char* result = k.winner == TeamID::None ? "draw" : k.winner == mine ? "win" : "defeat";
            const int ours = k.bobScores && isBob ? 1 : 0, theirs = k.bobScores && !isBob ? 1 : 0;
            const int coins = isBob ? k.bobCoins : k.annCoins, exp = isBob ? k.bobExp : k.annExp;
            EXPECT_EQ(shown, std::string(result) + " " + std::to_string(ours) + ":" + std::to_string(theirs) + " " +
                                 std::to_string(coins) + "/" + std::to_string(exp));
        }
        EXPECT_EQ(Coins(ann) - annCoins, k.annCoins);
        EXPECT_EQ(Exp(ann) - annExp, k.annExp);
        EXPECT_EQ(Coins(bob) - bobCoins, k.bobCoins);
        EXPECT_EQ(Exp(bob) - bobExp, k.bobExp);
        // Play on: the table closes.
        for (GamePeer* p : peers) w.In(*p, [] { GameController::instance->OnClickPlayAgain(); });
        Place(bob, Field);
        Settle();
    }
}

// The maps of the mode: each has one manager, a flag per team standing on its base at its own
// team's point, and from one base the other's flag cannot be seen.
class FlagMap : public ::testing::TestWithParam<const char*> {};

TEST_P(FlagMap, TwoFlagsOnBasesAtTheirTeamsPointsOutOfEachOthersSight) {
    engine::World world(engine::WorldOptions{std::getenv("GAME_ASSETS"), ""});
    engine::WorldScope scope(world);
    MultiplayerController::gameType = GameMode::CaptureFlag;
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow(GetParam(), &error)) << error;
    world.Step(1.0f / 60);
    EXPECT_EQ(engine::FindObjectsOfType<CaptureFlagModeManager>().size(), 1u);
    std::vector<Vector3> bases;
    for (TeamID team : {A, B}) {
        Flag* flag = nullptr;
        for (Flag* f : engine::FindObjectsOfType<Flag>())
            if (f->myTeam == team) flag = f;
        ASSERT_NE(flag, nullptr);
        ASSERT_TRUE(flag->initPos);
        const Vector3 base = flag->initPos->position();
        EXPECT_LT(Vector3::Distance(flag->transform()->position(), base), 0.01f);
        bool point = false;
        for (FlagPoint* p : engine::FindObjectsOfType<FlagPoint>())
            point = point || (p->team == team && Vector3::Distance(p->transform()->position(), base) < 1.0f &&
                              p->gameObject()->CompareTag(FlagPoint::Tag));
        EXPECT_TRUE(point);
        engine::RaycastHit down;
        EXPECT_TRUE(engine::Physics::Raycast(base + Vector3{0, 0.5f, 0}, Vector3::down(), down, 1.0f));
        bases.push_back(base);
    }
    EXPECT_GT(Vector3::Distance(bases[0], bases[1]), 40.0f);
    // From eye height on either base, across a metre to each side, to the other flag's cloth.
    for (int from = 0; from < 2; ++from)
        for (float side : {-1.0f, 0.0f, 1.0f}) {
            const Vector3 eye = bases[from] + Vector3{side, 1.6f, 0};
            const Vector3 cloth = bases[1 - from] + Vector3{side, 2.4f, 0};
            const Vector3 d = cloth - eye;
            EXPECT_TRUE(engine::Physics::Raycast(eye, d.normalized(), d.magnitude() - 1.0f))
                << GetParam() << ": base " << from << " sees the other flag";
        }
}

INSTANTIATE_TEST_SUITE_P(Maps, FlagMap, ::testing::Values("Farm", "Dust2"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
