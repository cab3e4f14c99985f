// Shooter bots across two peers on the in-process room service: the master runs the bot's
// brain; a wall hides an enemy from it, team mates are left alone, it fires only after its
// level's reaction time of game time, and its death opens no killer window and writes nothing
// to the master's profile while the match credits the kill and the death on both peers; a new
// master runs it on, a newcomer hears its state, and it rests through a match's end.
#include <gtest/gtest.h>

#include <cmath>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/RandomSeeds.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Collider.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/character/CharacterCounters.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterSync.h"
#include "game/character/CharacterMotor.h"
#include "game/match/ArenaScript.h"
#include "game/data/StatisticsManager.h"
#include "game/data/StorageController.h"
#include "game/match/GameController.h"
#include "game/modes/ShooterBot.h"
#include "game/modes/ShooterBots.h"
#include "game/ui/match/MyKillerWindow.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "game/weapons/WeaponsMatch.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"

using namespace game;
using engine::Vector3;
using gametest::GamePeer;
using gametest::GameWorlds;
using gametest::peers::CopyOf;
using gametest::peers::Ours;

namespace {

// A point on the farm's open ground, away from the fences and the barn.
const Vector3 Yard{0, 0.1f, -20};

struct BotMatch : ::testing::Test {
    GameWorlds w;
    GamePeer& ann = w.AddPeer("Ann");  // the master: she runs the bots
    GamePeer& bob = w.AddPeer("Bob");
    BotMatch() {
        // The brains' and the guns' draws the same in every run.
        for (GamePeer* p : {&ann, &bob}) w.In(*p, [] { engine::RandomSeeds::Fix(*engine::World::Current(), 24); });
    }

    void Enter(GameMode mode, TeamID annTeam = TeamID::None, TeamID bobTeam = TeamID::None) {
        ASSERT_TRUE(gametest::peers::MeetInMatch(w, ann, bob, mode, annTeam, bobTeam));
        w.Run(0.5f);
    }
    // The owner places a character; its copies follow the stream.
    void Place(GamePeer& owner, CharacterMotor* c, Vector3 at, float heading = 0) {
        w.In(owner, [&] {
            c->transform()->SetPosition(at);
            c->transform()->SetRotation(engine::Quaternion::Euler(0, heading, 0));
        });
    }
    // Ann's bot number `index` on `team`, placed at `at` facing `heading`; its view id.
    int SpawnBot(int index, TeamID team, Vector3 at, float heading = 0) {
        int id = 0;
        w.In(ann, [&] {
            engine::GameObject* o = ShooterBots::Spawn(index, team);
            ASSERT_NE(o, nullptr);
            id = o->GetComponent<netservice::NetworkView>()->ViewId();
            // Before its first thought, which it has here.
            o->transform()->SetPosition(at);
            o->transform()->SetRotation(engine::Quaternion::Euler(0, heading, 0));
        });
        EXPECT_TRUE(w.RunUntil([&] { return Bot(ann, id) && Bot(bob, id); }));
        // The same gun in every run: the brain picks one at random.
        w.In(ann, [&] {
            CharacterMotor* m = Bot(ann, id)->motor();
            const auto& guns = m->playerWeaponManager()->BoughtWeapons;
            for (std::size_t i = 0; i < guns.size(); ++i)
                if (guns[i]->gunId() == "Rifle") m->SelectWeapon(static_cast<int>(i));
        });
        w.Step();
        return id;
    }
    ShooterBot* Bot(GamePeer& p, int viewId) {
        return w.In(p, [&]() -> ShooterBot* {
            netservice::NetworkView* v = p.net->FindView(viewId);
            return v ? v->GetComponent<ShooterBot>() : nullptr;
        });
    }
    CharacterMotor* Seen(GamePeer& on, CharacterMotor* c) { return c->ViewId() == Ours(w, on)->ViewId() ? Ours(w, on) : CopyOf(w, on, c); }
};

TEST_F(BotMatch, AWallBetweenHidesTheEnemy) {
    Enter(GameMode::PvP);
    Place(bob, Ours(w, bob), Yard + Vector3{0, 0, 10});
    Place(ann, Ours(w, ann), Yard + Vector3{40, 0, -30});
    const int id = SpawnBot(1, TeamID::None, Yard);
    ShooterBot* bot = Bot(ann, id);
    CharacterMotor* bobThere = CopyOf(w, ann, Ours(w, bob));
    // It stands where it is put.
    w.In(ann, [&] {
        bot->SetEnabled(false);
        bot->motor()->moveNormalDir = {};
    });
    Place(ann, bot->motor(), Yard);
    w.Run(0.3f);
    // Bob's copy where his stream puts him, however late it comes.
    ASSERT_TRUE(w.RunUntil([&] { return (bobThere->transform()->position() - (Yard + Vector3{0, 0, 10})).magnitude() < 0.2f; }, 3.0f));
    EXPECT_TRUE(w.In(ann, [&] { return bot->CanSee(*bobThere); }));
    engine::GameObject* wall = w.In(ann, [&] {
        auto* o = engine::GameObject::Create("Wall");
        o->transform()->SetPosition(Yard + Vector3{0, 1.5f, 5});
        o->AddComponent<engine::BoxCollider>()->size = {6, 3, 0.3f};
        return o;
    });
    // Into the physics world now: a frame of 1/60 s need not hold a fixed step.
    w.Step();
    w.In(ann, [] { engine::Physics::SyncTransforms(); });
    EXPECT_FALSE(w.In(ann, [&] { return bot->CanSee(*bobThere); }));
    // A wall beside the line hides nothing.
    w.In(ann, [&] {
        engine::Destroy(wall);
        auto* o = engine::GameObject::Create("Beside");
        o->transform()->SetPosition(Yard + Vector3{5, 1.5f, 5});
        o->AddComponent<engine::BoxCollider>()->size = {6, 3, 0.3f};
    });
    w.Step();
    w.In(ann, [] { engine::Physics::SyncTransforms(); });
    EXPECT_TRUE(w.In(ann, [&] { return bot->CanSee(*bobThere); }));
    // Nor does another character in the way.
    Place(ann, Ours(w, ann), Yard + Vector3{0, 0, 5});
    w.Step();
    EXPECT_TRUE(w.In(ann, [&] { return bot->CanSee(*bobThere); }));
}

// The bot aims up at an enemy on a platform: its spine leans back on its own peer and, through
// the stream, on the enemy's, as a player's view bends his; level again, it straightens.
TEST_F(BotMatch, TheSpineLeansWithTheAimOnEveryPeer) {
    Enter(GameMode::PvP);
    const Vector3 platform = Yard + Vector3{0, 0, 10};
    for (GamePeer* p : {&ann, &bob})
        w.In(*p, [&] {
            auto* o = engine::GameObject::Create("Platform");
            o->transform()->SetPosition(platform + Vector3{0, 3.75f, 0});
            o->AddComponent<engine::BoxCollider>()->size = {3, 0.5f, 3};
        });
    Place(bob, Ours(w, bob), platform + Vector3{0, 4.1f, 0});
    Place(ann, Ours(w, ann), Yard + Vector3{40, 0, -30});
    const int id = SpawnBot(1, TeamID::None, Yard);
    auto pitchOn = [&](GamePeer& p) {
        return w.In(p, [&] {
            engine::Transform* spine = Bot(p, id)->motor()->GetComponent<CharacterSync>()->spineBone.get();
            return engine::Mathf::DeltaAngle(0, spine->localEulerAngles().x);
        });
    };
    const float rest = pitchOn(ann);
    w.In(ann, [&] { Bot(ann, id)->motor()->moveNormalDir = {}; });
    ASSERT_TRUE(w.RunUntil([&] { return w.In(ann, [&] { return Bot(ann, id)->target() != nullptr; }); }, 3));
    w.Run(1.0f);
    // Up from the eyes to the chest, wherever the bot has strafed to (its aim error is a few degrees).
    const float up = w.In(ann, [&] {
        ShooterBot* b = Bot(ann, id);
        const Vector3 d = b->target()->transform()->position() + Vector3{0, ShooterBot::ChestHeight, 0} - b->eyes();
        return std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * engine::Mathf::Rad2Deg;
    });
    ASSERT_GT(up, 15);
    EXPECT_NEAR(pitchOn(ann) - rest, -up, 6);
    EXPECT_NEAR(pitchOn(bob) - rest, -up, 7) << "the copy shows the lean the owner streams";
    Place(bob, Ours(w, bob), Yard + Vector3{4, 0, 10});
    w.Run(1.5f);
    EXPECT_NEAR(pitchOn(bob) - rest, 0, 6);
}

struct TeamCase {
    TeamID botTeam;
    bool targetsBob;  // else Ann
};

class BotTeams : public BotMatch, public ::testing::WithParamInterface<TeamCase> {};

TEST_P(BotTeams, LeavesTeamMatesAloneAndTargetsTheOtherSide) {
    Enter(GameMode::TeamFight, TeamID::TeamA, TeamID::TeamB);
    // The team mate stands nearer than the enemy, both in plain sight.
    const bool bobIsEnemy = GetParam().targetsBob;
    CharacterMotor* mate = bobIsEnemy ? Ours(w, ann) : Ours(w, bob);
    CharacterMotor* enemy = bobIsEnemy ? Ours(w, bob) : Ours(w, ann);
    Place(bobIsEnemy ? ann : bob, mate, Yard + Vector3{-1, 0, 5});
    Place(bobIsEnemy ? bob : ann, enemy, Yard + Vector3{2, 0, 12});
    const int id = SpawnBot(2, GetParam().botTeam, Yard);
    ShooterBot* bot = Bot(ann, id);
    ASSERT_TRUE(w.RunUntil([&] { return bot->target() != nullptr; }, 2.0f));
    EXPECT_EQ(bot->target(), Seen(ann, enemy));
    EXPECT_FALSE(w.In(ann, [&] { return bot->IsEnemy(*Seen(ann, mate)); }));
    EXPECT_TRUE(w.In(ann, [&] { return bot->IsEnemy(*Seen(ann, enemy)); }));
    // It keeps shooting at the enemy and never turns to the mate, who stays unhurt.
    for (int i = 0; i < 20; ++i) {
        w.Run(0.1f);
        EXPECT_NE(bot->target(), Seen(ann, mate));
    }
    EXPECT_FLOAT_EQ(mate->HP(), static_cast<float>(mate->playerInfo.max_hp));
}

INSTANTIATE_TEST_SUITE_P(Sides, BotTeams,
                         ::testing::Values(TeamCase{TeamID::TeamA, true}, TeamCase{TeamID::TeamB, false}));

class BotReaction : public BotMatch, public ::testing::WithParamInterface<int> {};

TEST_P(BotReaction, FiresOnlyAfterItsReactionTimeOfGameTime) {
    Enter(GameMode::PvP);
    const int level = GetParam();
    Place(ann, Ours(w, ann), Yard + Vector3{0, 0, -30});  // behind the bot, out of its view
    // Bot number `level` has that level; it wakes with Bob in plain sight.
    const int id = SpawnBot(level, TeamID::None, Yard);
    ShooterBot* bot = Bot(ann, id);
    ASSERT_EQ(bot->level, level);
    w.In(ann, [&] { bot->SetEnabled(false); });
    Place(ann, bot->motor(), Yard);
    Place(bob, Ours(w, bob), Yard + Vector3{0, 0, 10});
    w.Run(0.5f);
    const float reaction = ShooterBot::SkillOf(level).reactionTime;
    const float woke = w.In(ann, [&] {
        bot->SetEnabled(true);
        return engine::Time::time();
    });
    float seenAt = -1, firedAt = -1;
    for (int frame = 0; frame < 600 && firedAt < 0; ++frame) {
        w.Step();
        const float now = w.In(ann, [] { return engine::Time::time(); });
        if (seenAt < 0 && bot->target()) seenAt = now;
        if (bot->motor()->isNowShooting) firedAt = now;
    }
    ASSERT_GE(seenAt, 0) << "never saw Bob";
    ASSERT_GE(firedAt, 0) << "never fired";
    EXPECT_LE(seenAt - woke, 0.05f);
    EXPECT_GE(firedAt - seenAt, reaction - 1e-3f);
    EXPECT_LE(firedAt - seenAt, reaction + 0.3f);
    // The shot is on Bob's peer too: the copy shoots.
    ASSERT_TRUE(w.RunUntil([&] { return Bot(bob, id)->motor()->isNowShooting; }, 1.0f));
}

INSTANTIATE_TEST_SUITE_P(Levels, BotReaction, ::testing::Values(0, 1, 2));

TEST_F(BotMatch, ABotsDeathOpensNoKillerWindowWritesNothingAndIsCredited) {
    Enter(GameMode::PvP);
    // What a bot must not touch: the gun choices, the magazines kept for the match, experience, coins.
    const std::vector<std::string> guns = w.In(ann, [&] {
        std::vector<std::string> ids;
        for (auto& g : Ours(w, ann)->playerWeaponManager()->BoughtWeapons) {
            ids.push_back(g->gunId());
            StorageController::SetTempWeaponAmmo(g->gunId(), 7);
        }
        return ids;
    });
    auto profile = [&] {
        return w.In(ann, [&] {
            std::vector<std::string> v;
            for (const std::string& g : guns) v.push_back(g + "=" + std::to_string(StorageController::GetTempWeaponAmmo(g)));
            for (const std::string& t : GameController::BotTemplates()) v.push_back(t + ":" + StorageController::GetPlayerSelectedGun(t));
            v.push_back("exp=" + std::to_string(engine::PlayerPrefs::GetInt("PlayerExp")));
            v.push_back("coins=" + std::to_string(engine::PlayerPrefs::GetInt("Currency", -1)));
            return v;
        });
    };
    const auto before = profile();
    int expChanges = 0, ownHp = 0, guiGuns = 0;
    w.In(ann, [&] {
        StatisticsManager::ExpChanged->Subscribe([&] { ++expChanges; });
        CharacterDamage::OwnHitPointsShown->Subscribe([&](CharacterMotor* c, float) { ownHp += c != Ours(w, ann); });
        WeaponsMatch::GunShown->Subscribe([&](BaseWeaponScript*) { ++guiGuns; });
        WeaponsMatch::AmmoShown->Subscribe([&](BaseWeaponScript*) { ++guiGuns; });
    });

    Place(bob, Ours(w, bob), Yard + Vector3{0, 0, 12});
    Place(ann, Ours(w, ann), Yard + Vector3{0, 0, -30});
    const int id = SpawnBot(2, TeamID::None, Yard);
    ShooterBot* bot = Bot(ann, id);
    // It fights: fires and spends its magazine.
    ASSERT_TRUE(w.RunUntil([&] { return bot->motor()->isNowShooting; }, 3.0f));
    EXPECT_TRUE(w.RunUntil([&] { return Ours(w, bob)->HP() < Ours(w, bob)->playerInfo.max_hp; }, 3.0f));

    // Bob shoots it down: his peer finds the hit, the master decides.
    CharacterMotor* botOnBob = Bot(bob, id)->motor();
    const int killsBefore = Ours(w, bob)->fragsCount();
    w.In(bob, [&] { botOnBob->GetComponent<CharacterDamage>()->ApplyDamage(250, Ours(w, bob)->ViewId()); });
    ASSERT_TRUE(w.RunUntil([&] { return !bot->motor()->IsAlive() && !botOnBob->IsAlive(); }, 2.0f));
    w.Run(1.0f);
    EXPECT_FALSE(w.In(ann, [] { return MyKillerWindow::instance.get() && MyKillerWindow::instance.get()->IsShown(); }));
    EXPECT_TRUE(Ours(w, ann)->IsAlive());
    // Credited on both peers: the bot's death by the master, Bob's kill by Bob.
    ASSERT_TRUE(w.RunUntil([&] { return botOnBob->playerInfo.deathCount == 1 && Ours(w, bob)->fragsCount() == killsBefore + 1; }, 2.0f));
    EXPECT_EQ(bot->motor()->playerInfo.deathCount, 1);
    EXPECT_EQ(Seen(ann, Ours(w, bob))->fragsCount(), killsBefore + 1);

    // It comes back by itself, a killer window's time later, with full hit points.
    ASSERT_TRUE(w.RunUntil([&] { return bot->motor()->IsAlive() && botOnBob->IsAlive(); }, ShooterBot::RespawnDelay + 2.0f));
    EXPECT_FLOAT_EQ(botOnBob->HP(), static_cast<float>(bot->motor()->playerInfo.max_hp));
    EXPECT_EQ(profile(), before);
    EXPECT_EQ(expChanges, 0);
    EXPECT_EQ(ownHp, 0);
    EXPECT_EQ(guiGuns, 0);
}

TEST_F(BotMatch, ABotsKillIsCreditedToItOnEveryPeer) {
    Enter(GameMode::PvP);
    Place(bob, Ours(w, bob), Yard + Vector3{0, 0, 8});
    Place(ann, Ours(w, ann), Yard + Vector3{0, 0, -30});
    const int id = SpawnBot(2, TeamID::None, Yard);
    ShooterBot* bot = Bot(ann, id);
    ASSERT_TRUE(w.RunUntil([&] { return Ours(w, bob)->playerInfo.deathCount == 1; }, 20.0f));
    ASSERT_TRUE(w.RunUntil([&] { return Bot(bob, id)->motor()->fragsCount() == 1; }, 2.0f));
    EXPECT_EQ(bot->motor()->fragsCount(), 1);
    EXPECT_EQ(Ours(w, bob)->lastKillerId(), id);
    EXPECT_EQ(Ours(w, ann)->fragsCount(), 0);
}

TEST_F(BotMatch, TheNewMasterRunsTheBotOn) {
    Enter(GameMode::PvP);
    Place(bob, Ours(w, bob), Yard + Vector3{0, 0, 40});
    Place(ann, Ours(w, ann), Yard + Vector3{0, 0, -30});
    const int id = SpawnBot(1, TeamID::None, Yard);
    w.In(bob, [&] { Bot(bob, id)->motor()->GetComponent<CharacterDamage>()->ApplyDamage(30, Ours(w, bob)->ViewId()); });
    w.Run(0.5f);
    const float hp = Bot(ann, id)->motor()->HP();
    ASSERT_LT(hp, Bot(ann, id)->motor()->playerInfo.max_hp);
    ann.net->LeaveRoom();
    ASSERT_TRUE(w.RunUntil([&] { return bob.net->isMasterClient(); }));
    ShooterBot* bot = Bot(bob, id);
    ASSERT_NE(bot, nullptr);
    EXPECT_FLOAT_EQ(bot->motor()->HP(), hp);
    // It thinks on Bob's peer now: it walks with an agent there, and a hit is decided there.
    const Vector3 from = bot->transform()->position();
    w.Run(3.0f);
    EXPECT_TRUE(w.In(bob, [&] { return bot->motor()->IsMine() && bot->agent() != nullptr; }));
    EXPECT_GT(Vector3::Distance(bot->transform()->position(), from), 1.0f);
}

}  // namespace

namespace {

TEST(BotLateJoin, ANewcomerHearsTheBotsHitPointsAndGun) {
    GameWorlds w;
    GamePeer& ann = w.AddPeer("Ann");
    w.EnterMatch(ann, "R", MapID::Farm, GameMode::PvP);
    ASSERT_TRUE(w.RunUntil([&] { return Ours(w, ann) != nullptr; }));
    ShooterBot* bot = w.In(ann, [] {
        engine::GameObject* o = ShooterBots::Spawn(0, TeamID::None);
        return o ? o->GetComponent<ShooterBot>() : nullptr;
    });
    ASSERT_NE(bot, nullptr);
    w.Run(0.5f);
    const int id = w.In(ann, [&] { return bot->motor()->ViewId(); });
    int sniper = -1;
    w.In(ann, [&] {
        bot->SetEnabled(false);  // it stands and keeps what it has
        const auto& guns = bot->motor()->playerWeaponManager()->BoughtWeapons;
        for (std::size_t i = 0; i < guns.size(); ++i)
            if (guns[i]->gunId() == "Sniper") sniper = static_cast<int>(i);
        bot->motor()->SelectWeapon(sniper);
        bot->motor()->GetComponent<CharacterDamage>()->ApplyDamage(30, 0);
    });
    w.Run(0.5f);
    ASSERT_GE(sniper, 0);
    const float hp = bot->motor()->HP();
    ASSERT_LT(hp, bot->motor()->playerInfo.max_hp);

    GamePeer& bob = w.AddPeer("Bob");
    w.EnterMatch(bob, "R", MapID::Farm, GameMode::PvP);
    auto copy = [&]() -> CharacterMotor* {
        return w.In(bob, [&]() -> CharacterMotor* {
            netservice::NetworkView* v = bob.net->FindView(id);
            return v ? v->GetComponent<CharacterMotor>() : nullptr;
        });
    };
    ASSERT_TRUE(w.RunUntil([&] { return Ours(w, bob) && copy() && CopyOf(w, ann, Ours(w, bob)); }));
    w.Run(1.0f);
    CharacterMotor* there = copy();
    EXPECT_FLOAT_EQ(there->HP(), hp);
    BaseWeaponScript* gun = there->playerWeaponManager()->currentWeapon();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->gunId(), "Sniper");
    EXPECT_EQ(there->playerInfo.name, bot->motor()->playerInfo.name);
}

}  // namespace

namespace {

TEST(BotMatchEnd, RestsAsTheMatchEndsAndComesBackWithItsCountersReset) {
    GameWorlds w;
    GamePeer& ann = w.AddPeer("Ann");
    w.In(ann, [] { GameController::gameConfigData->levelDuration = 12; });
    w.EnterMatch(ann, "R", MapID::Farm, GameMode::PvP);
    ASSERT_TRUE(w.RunUntil([&] { return Ours(w, ann) != nullptr; }));
    ShooterBot* bot = w.In(ann, [] {
        engine::GameObject* o = ShooterBots::Spawn(1, TeamID::None);
        return o ? o->GetComponent<ShooterBot>() : nullptr;
    });
    ASSERT_NE(bot, nullptr);
    w.Run(0.5f);
    w.In(ann, [&] { bot->motor()->GetComponent<CharacterCounters>()->HandleMakeKill(); });
    ASSERT_EQ(bot->motor()->fragsCount(), 1);
    GameController* gc = w.In(ann, [] { return GameController::instance.get(); });
    const int finished = gc->matchesFinished;
    ASSERT_TRUE(w.RunUntil([&] { return gc->matchesFinished > finished; }, 15.0f));
    w.Step();
    EXPECT_TRUE(bot->motor()->isPaused);
    EXPECT_FALSE(bot->motor()->isNowShooting);
    w.Run(ShooterBot::MatchRest - 1.0f);
    EXPECT_TRUE(bot->motor()->isPaused);
    ASSERT_TRUE(w.RunUntil([&] { return !bot->motor()->isPaused; }, 2.0f));
    EXPECT_EQ(bot->motor()->fragsCount(), 0);
    // Back on a spawn point of the map, not at the hidden point the pause put it on.
    const Vector3 hidden = w.In(ann, [] { return ArenaScript::instance->GetHiddedRespawnPoint()->position(); });
    EXPECT_GT(Vector3::Distance(bot->transform()->position(), hidden), 5.0f);
}

}  // namespace
