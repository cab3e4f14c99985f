// Every remote call of the character, on every shipped character template: the network offers a
// call to each component of the view's object, so each name and parameter list must reach
// exactly one handler, on the companion that owns the state it changes, with its caller rule.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/character/CharacterMotor.h"
#include "game/match/GameController.h"
#include "netservice/client/RpcRegistry.h"

using namespace game;
using netservice::RpcCaller;
using netservice::ValueType;

namespace {

struct WireCall {
    const char* name;
    std::vector<ValueType> params;
    const char* owner;  // the component class that handles it
    RpcCaller caller;
    bool playersOnly = false;  // a bot's template has no such companion
};

constexpr auto B = ValueType::Byte;
constexpr auto I = ValueType::Int;
constexpr auto F = ValueType::Float;
constexpr auto V3 = ValueType::Vector3;
constexpr auto Q = ValueType::Quaternion;
constexpr auto S = ValueType::String;

const std::vector<WireCall>& CharacterCalls() {
    static const std::vector<WireCall> calls = {
        {"UpdStateOnNew", {B, B, B, B}, "CharacterSync", RpcCaller::Owner},
        {"UpdStateOnNew2", {B, B, B, I, B}, "CharacterSync", RpcCaller::Owner},
        {"DamageRPC", {B, I}, "CharacterDamage", RpcCaller::Anyone},
        {"UpdateHP", {B}, "CharacterDamage", RpcCaller::Owner},
        {"RespawnRPC", {}, "CharacterDamage", RpcCaller::Owner},
        {"StartShootRPC", {}, "CharacterMotor", RpcCaller::Owner},
        {"StopShootingRPC", {}, "CharacterMotor", RpcCaller::Owner},
        {"PushBulletRPC", {V3, V3, F}, "PlayerWeaponManager", RpcCaller::Owner},
        {"ThrowBulletRPC", {V3, V3, F}, "PlayerWeaponManager", RpcCaller::Owner},
        {"ThrowGrenadeRPC", {B}, "CharacterMotor", RpcCaller::Owner},
        {"OnStartJetFlyingRPC", {}, "CharacterMotor", RpcCaller::Owner},
        {"OnStopJetFlyingRPC", {}, "CharacterMotor", RpcCaller::Owner},
        {"OnEnterCarRPC", {I}, "CharacterSeat", RpcCaller::Owner},
        {"OnLeaveCarRPC", {I}, "CharacterSeat", RpcCaller::Owner},
        {"EnterPauseModeRPC", {}, "CharacterMotor", RpcCaller::Owner},
        {"OutFromPauseModeRPC", {}, "CharacterMotor", RpcCaller::Owner},
        {"SynsPropsR", {B, B, B, B}, "CharacterCounters", RpcCaller::Owner},
        // The match chat's lines, sent on the speaker's character.
        {"AddMessageR", {S}, "ChatController", RpcCaller::Owner, true},
        // The weapon manager's switch and the reload, sent on the same view. The reload has two
        // handlers of which one acts: the animation's while it drives the guns, else the manager's.
        {"CreateWeaponRPC", {B}, "PlayerWeaponManager", RpcCaller::Owner},
        {"ReloadR", {}, "PlayerWeaponManager", RpcCaller::Owner},
        {"ReloadR", {}, "CharacterAnimation", RpcCaller::Owner},
        // The sandbox's selection companion: creation asked of the master, removal, taking and
        // letting go of items, and a newcomer told what is held ("UpdStateOnNew" by its parameters).
        {"CreateSceneObj", {S, V3, Q}, "PlayerInventaryManager", RpcCaller::Owner},
        {"RemoveObject", {I}, "PlayerInventaryManager", RpcCaller::Owner},
        {"ItemSelectedRPC", {I, I, V3}, "PlayerInventaryManager", RpcCaller::Owner},
        {"DecelectItemRPC", {I}, "PlayerInventaryManager", RpcCaller::Owner},
        {"UpdStateOnNew", {I, V3}, "PlayerInventaryManager", RpcCaller::Owner},
    };
    return calls;
}

struct Found {
    std::string owner;
    RpcCaller caller;
};

// What the network's delivery finds on the object: every component's handlers of that name and parameter list.
std::vector<Found> HandlersOn(engine::GameObject* o, const std::string& name, const std::vector<ValueType>& params) {
    std::vector<Found> out;
    for (const auto& c : o->components())
        for (const netservice::RpcHandler* h : netservice::RpcRegistry::Find(c->GetTypeInfo(), name))
            if (h->params == params) out.push_back({c->GetTypeInfo().name, h->caller});
    return out;
}

std::size_t HandlersNamed(engine::GameObject* o, const std::string& name) {
    std::size_t n = 0;
    for (const auto& c : o->components()) n += netservice::RpcRegistry::Find(c->GetTypeInfo(), name).size();
    return n;
}

class CharacterRemoteCalls : public ::testing::TestWithParam<const char*> {};

TEST_P(CharacterRemoteCalls, EachNameAndParameterListReachesItsOwnerOnly) {
    gametest::TempProfile profile;
    std::unique_ptr<engine::World> world = gametest::MakeLocalWorld(profile.path);
    engine::WorldScope scope{*world};
    engine::GameObject::Create("GameController")->AddComponent<GameController>();
    engine::GameObject* o = engine::Templates::Instantiate(GetParam(), {}, engine::Quaternion::identity());
    ASSERT_TRUE(o && o->GetComponent<CharacterMotor>()) << GetParam() << " is no character";

    // A name may have several handlers only when the table lists each (one per owner or parameter list).
    std::map<std::string, std::size_t> rowsPerName;
    const bool bot = std::string(GetParam()).ends_with("Bot");
    for (const WireCall& c : CharacterCalls()) ++rowsPerName[c.name];
    for (const WireCall& c : CharacterCalls()) {
        SCOPED_TRACE(c.name);
        if (bot && c.playersOnly) {
            EXPECT_EQ(HandlersNamed(o, c.name), 0u) << "a bot has no " << c.owner;
            continue;
        }
        std::vector<Found> found = HandlersOn(o, c.name, c.params);
        std::size_t ofOwner = 0;
        for (const Found& f : found)
            if (f.owner == c.owner) {
                ++ofOwner;
                EXPECT_EQ(f.caller, c.caller) << "the caller rule of " << c.owner;
            }
        EXPECT_EQ(ofOwner, 1u) << "handled by " << c.owner;
        EXPECT_EQ(HandlersNamed(o, c.name), rowsPerName[c.name]) << "a handler the table does not list";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, CharacterRemoteCalls,
                         ::testing::Values("Ranger", "RangerBot", "Scout", "ScoutBot", "Heavy", "HeavyBot"));

}  // namespace
