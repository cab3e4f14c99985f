// The survival: waves of zombies from the graveyard's spawn points walk its navigation mesh
// to the player, the next wave comes once the last is dead; the end window's score, best and
// reward.
#include <gtest/gtest.h>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/ui/Text.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterMotor.h"
#include "game/controls/MouseCapture.h"
#include "game/data/LocalStore.h"
#include "game/data/StorageController.h"
#include "game/match/GameController.h"
#include "game/modes/InvZombie.h"
#include "game/modes/SurvivalEndWindow.h"
#include "game/modes/ZombieManager.h"
#include "game/ui/match/FinalTable.h"
#include "game/ui/match/FragsWidget.h"
#include "game/ui/match/MyKillerWindow.h"

using namespace game;
using gametest::GamePeer;
using gametest::GameWorlds;

namespace {

// Looks the zombies up afresh in the given peer's world on each call, so a wave that has just
// spawned or died is counted correctly; hold the returned pointers only while no step can destroy
// a zombie.
std::vector<InvZombie*> Zombies(GameWorlds& w, GamePeer& p) {
    return w.In(p, [] { return engine::FindObjectsOfType<InvZombie>(); });
}

TEST(Survival, WavesWalkTheNavigationMeshToThePlayerAndGrow) {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    w.EnterMatch(a, "R", MapID::RuinedCity, GameMode::ZombieSurvival);
    std::vector<int> waves;
    ASSERT_TRUE(w.RunUntil([&] { return w.In(a, [] { return ZombieManager::instance.get() != nullptr; }); }));
    w.In(a, [&] { ZombieManager::WaveChanged->Subscribe([&](int wave) { waves.push_back(wave); }); });
    ASSERT_TRUE(w.RunUntil([&] { return Zombies(w, a).size() == 3; }, 10));
    EXPECT_EQ(waves, std::vector<int>{0});
    CharacterMotor* our = w.In(a, [] { return GameController::instance->OurPlayer.get(); });
    ASSERT_NE(our, nullptr);
    w.In(a, [&] {
        EXPECT_TRUE(engine::NavMeshWorld::Of(*a.world).fromBake());
        for (InvZombie* z : engine::FindObjectsOfType<InvZombie>()) {
            EXPECT_TRUE(z->useNavMesh);
            EXPECT_EQ(z->GetComponent<engine::CharacterController>(), nullptr);
        }
    });
    // From the gates to the chapel, round graves and railings, to within striking reach.
    ASSERT_TRUE(w.RunUntil([&] {
        for (InvZombie* z : Zombies(w, a))
            if (!z->isAttacking) return false;
        return true;
    }, 30));
    for (InvZombie* z : Zombies(w, a)) {
        EXPECT_EQ(z->targetPlayer.get(), our);
        EXPECT_LT((z->transform()->position() - our->transform()->position()).magnitude(), z->attackDist);
    }
    EXPECT_LT(w.In(a, [&] { return engine::NavMeshWorld::Of(*a.world).longestStuckSeconds(); }), 2.0f);

    // None left: after the pause the next, larger wave comes.
    w.In(a, [&] {
        for (InvZombie* z : engine::FindObjectsOfType<InvZombie>()) z->Damage(1000, 0);
    });
    w.Run(3.0f);
    EXPECT_TRUE(Zombies(w, a).empty());
    EXPECT_EQ(waves, std::vector<int>{0});
    ASSERT_TRUE(w.RunUntil([&] { return Zombies(w, a).size() == 5; }, 5));
    EXPECT_EQ(waves, (std::vector<int>{0, 1}));
    // The score grew while the player lived through them.
    EXPECT_GT(our->survivalScore(), 5.0f);
}

// One row of the end window table: the run's score and the best stored beforehand, the three label
// texts expected, then the best and the coins that must be left in storage.
struct EndCase {
    float score;
    int storedBest;
    const char* current;
    const char* best;
    const char* reward;
    int bestAfter;
    int coinsGained;
};

class SurvivalEnd : public ::testing::TestWithParam<EndCase> {};

// Works on storage in a temporary profile, so no case sees another's best score or coins. The
// balance starts at 100 so that the reward is checked as an addition and not as the whole balance.
TEST_P(SurvivalEnd, ShowsScoreBestAndRewardAndKeepsTheBest) {
    const EndCase c = GetParam();
    gametest::TempProfile profile;
    auto world = gametest::MakeLocalWorld(profile.path);
    engine::WorldScope scope(*world);
    StorageController::SetSurvivalScore(c.storedBest);
    LocalStore::SetCurrencyBalance(100);
    engine::GameObject* o = engine::GameObject::Create("SurvivalEnd");
    auto* window = o->AddComponent<SurvivalEndWindow>();
    // Walks the addresses of the window's three label pointers and gives each its own text object,
    // since the window is built bare here and Show needs somewhere to write.
    for (auto* label : {&window->currentScore, &window->bestScore, &window->rewardLabel}) {
        engine::GameObject* l = engine::GameObject::Create("Label");
        *label = l->AddComponent<engine::Text>();
    }
    // The labels are read only after both calls. In the record case the first call has already
    // stored 150, yet the second must still say "New record!" and not compare the run with itself.
    window->Show(c.score);
    window->Show(c.score);  // a second show credits nothing more
    EXPECT_EQ(window->currentScore->text, c.current);
    EXPECT_EQ(window->bestScore->text, c.best);
    EXPECT_EQ(window->rewardLabel->text, c.reward);
    EXPECT_EQ(StorageController::survivalScore(), c.bestAfter);
    EXPECT_EQ(LocalStore::currencyBalance(), 100 + c.coinsGained);
}

// The fraction of the score is dropped before the reward is worked out as a quarter, itself
// rounded down: 150.7 gives 150, and 150 / 4 gives 37. Equalling the best, as 120 against 120
// does, is no record, and neither is a zero score on an empty store.
INSTANTIATE_TEST_SUITE_P(Cases, SurvivalEnd,
                         ::testing::Values(EndCase{150.7f, 120, "Your score: 150", "New record!", "Reward: 37", 150, 37},
                                           EndCase{80, 120, "Your score: 80", "Best score: 120", "Reward: 20", 120, 20},
                                           EndCase{120, 120, "Your score: 120", "Best score: 120", "Reward: 30", 120, 30},
                                           EndCase{0, 0, "Your score: 0", "Best score: 0", "Reward: 0", 0, 0}),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                             // Test names may hold no decimal point, so the score is written in
                             // tenths: 80 against 120 becomes Score800Best120.
                             return "Score" + std::to_string(static_cast<int>(info.param.score * 10)) + "Best" +
                                    std::to_string(info.param.storedBest);
                         });

}  // namespace

namespace {

// The zombie as its template makes it: hunched, reaching forward while it walks.
TEST(ZombieModel, WalksHunchedWithItsArmsForward) {
    gametest::TempProfile profile;
    auto world = gametest::MakeLocalWorld(profile.path);
    engine::WorldScope scope(*world);
    std::string error;
    engine::GameObject* z = engine::Templates::Instantiate("Zombie", engine::Vector3{0, 0, 0}, engine::Quaternion::identity(), nullptr, &error);
    ASSERT_NE(z, nullptr) << error;
    // Half a second of steps lets the animation pose the bones before they are measured.
    for (int i = 0; i < 30; ++i) world->Step(1.0f / 60);
    engine::Transform* model = z->transform()->Find("Model");
    ASSERT_NE(model, nullptr);
    engine::Transform* hand = model->Find("Hips/Spine/Chest/RightArm/RightForeArm/RightHand");
    engine::Transform* head = model->Find("Hips/Spine/Chest/Neck/Head");
    ASSERT_TRUE(hand && head);
    // Projecting the offsets from the root onto the forward direction leaves out height and
    // sideways shift, so the limits hold whichever way the zombie faces.
    const engine::Vector3 fwd = z->transform()->forward();
    const engine::Vector3 root = z->transform()->position();
    // The hand is well in front of the body and the head ahead of the hips.
    EXPECT_GT(engine::Vector3::Dot(hand->position() - root, fwd), 0.35f);
    EXPECT_GT(engine::Vector3::Dot(head->position() - root, fwd), 0.1f);
}

}  // namespace

namespace {

// Our player falls in a wave: the match screen's end window shows his run and pays it; play
// again keeps him in the room.
TEST(Survival, DeathInAWaveOpensTheEndWindowAndPlayAgainStaysInTheRoom) {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    w.EnterMatch(a, "R", MapID::RuinedCity, GameMode::ZombieSurvival);
    ASSERT_TRUE(w.RunUntil([&] { return Zombies(w, a).size() == 3; }, 10));
    w.Run(3);
    CharacterMotor* our = w.In(a, [] { return GameController::instance->OurPlayer.get(); });
    const int coins = w.In(a, [] { return LocalStore::currencyBalance(); });
    // The HUD counts the wave where the kills would stand.
    EXPECT_EQ(w.In(a, [] { return engine::FindObjectsOfType<FragsWidget>().front()->fragsLabel->text; }), "Wave 1");
    w.In(a, [&] { our->GetComponent<CharacterDamage>()->ApplyDamage(255, 0); });
    ASSERT_TRUE(w.RunUntil([&] { return our->GetComponent<CharacterDamage>()->dead(); }, 1.0f));
    w.Step();
    const float score = our->survivalScore();
    ASSERT_GT(score, 3.0f);
    SurvivalEndWindow* window = w.In(a, [] {
        auto all = engine::FindObjectsOfType<SurvivalEndWindow>(true);
        return all.empty() ? nullptr : all.front();
    });
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->gameObject()->activeInHierarchy());
    const int n = static_cast<int>(score);
    EXPECT_EQ(window->currentScore->text, "Your score: " + std::to_string(n));
    EXPECT_EQ(window->bestScore->text, "New record!");
    EXPECT_EQ(w.In(a, [] { return StorageController::survivalScore(); }), n);
    EXPECT_EQ(w.In(a, [] { return LocalStore::currencyBalance(); }), coins + n / 4);

    // The killer window waits under it until play again, then leads back into the waves.
    w.Run(1.0f);
    auto* killer = w.In(a, [] { return MyKillerWindow::instance.get(); });
    ASSERT_NE(killer, nullptr);
    EXPECT_FALSE(killer->IsShown());
    w.In(a, [&] { window->OnPlayAgain(); });
    w.Run(0.5f);
    EXPECT_TRUE(killer->IsShown());
    w.Run(MyKillerWindow::CountdownFrom + 0.5f);
    w.In(a, [&] { killer->OnContinueClick(); });
    ASSERT_TRUE(w.RunUntil([&] { return our->IsAlive(); }, 2.0f));
    EXPECT_FALSE(window->gameObject()->activeSelf());
    EXPECT_EQ(our->survivalScore(), 0.0f);
    EXPECT_TRUE(a.net->inRoom());
    EXPECT_EQ(a.ScenesNamed("RuinedCity"), 1);
    EXPECT_EQ(w.In(a, [] { return LocalStore::currencyBalance(); }), coins + n / 4);
}

}  // namespace

namespace {

// The match clock's 225 s boundary does not stop the survival: our player, who shoots every
// wave down as it comes, fights on past it, the waves go on, no final table opens and the
// clock counts up; his death then opens the end window.
TEST(Survival, TheWavesRunOnPastTheMatchBoundaryUntilOurPlayerFalls) {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    w.EnterMatch(a, "R", MapID::RuinedCity, GameMode::ZombieSurvival);
    ASSERT_TRUE(w.RunUntil([&] { return Zombies(w, a).size() == 3; }, 10));
    CharacterMotor* our = w.In(a, [] { return GameController::instance->OurPlayer.get(); });
    ASSERT_NE(our, nullptr);
    int ends = 0;
    w.In(a, [&] { GameController::MatchFinidhed->Subscribe([&] { ++ends; }); });
    const double duration = w.In(a, [] { return GameController::gameConfigData->levelDuration; });
    const auto clockElapsed = [&] {
        return w.In(a, [] {
            GameController* gc = GameController::instance;
            return gc->NetworkTime() - gc->gameStartTime;
        });
    };
    // Each wave shot down by our player's hand as it reaches him, until well past the boundary.
    while (clockElapsed() < duration + 20) {
        w.Run(2);
        w.In(a, [&] {
            for (InvZombie* z : engine::FindObjectsOfType<InvZombie>()) z->Damage(1000, our->ViewId());
        });
    }
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(our->isPaused);
    EXPECT_TRUE(our->IsAlive());
    EXPECT_GT(our->survivalScore(), duration);
    EXPECT_GT(w.In(a, [] { return ZombieManager::instance->currentWave; }), 20) << "a wave every few seconds";
    const bool tableShown = w.In(a, [] {
        for (auto* t : engine::FindObjectsOfType<FinalTable>()) if (t->gameObject()->activeInHierarchy()) return true;
        return false;
    });
    EXPECT_FALSE(tableShown);
    // The clock counts the time up, past the match's length.
    w.Run(0.5f);
    const std::string clock = w.In(a, [] { return engine::FindObjectsOfType<FragsWidget>().front()->timeLabel->text; });
    EXPECT_GE(clock, "03:45") << clock;

    // He falls: his end window, with the pointer free for its buttons on a desktop.
    EXPECT_TRUE(w.In(a, [] { return MouseCapture::wanted.get(); }));
    w.In(a, [&] { our->GetComponent<CharacterDamage>()->ApplyDamage(255, 0); });
    ASSERT_TRUE(w.RunUntil([&] { return our->GetComponent<CharacterDamage>()->dead(); }, 1.0f));
    w.Step();
    w.Step();
    EXPECT_TRUE(w.In(a, [] {
        for (auto* e : engine::FindObjectsOfType<SurvivalEndWindow>(true))
            if (e->gameObject()->activeInHierarchy()) return true;
        return false;
    }));
    EXPECT_FALSE(w.In(a, [] { return MouseCapture::wanted.get(); }));
}

}  // namespace
