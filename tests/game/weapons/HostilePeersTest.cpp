// What a hostile peer's calls can still make the others do: its copy is drawn at its gun's
// rate however fast it sends shots, and its hits on someone are applied at the batching rate
// however many it reports. Ann is the master, Bob the target, Cid the hostile peer.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterMotor.h"
#include "game/weapons/BaseWeaponScript.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "netservice/client/NetworkView.h"

using namespace game;
using engine::Vector3;
using gametest::GamePeer;
using gametest::GameWorlds;
using netservice::RpcTarget;

namespace {

struct HostilePeers : ::testing::Test {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    GamePeer& b = w.AddPeer("Bob");
    GamePeer& c = w.AddPeer("Cid");
    CharacterMotor* bob = nullptr;       // on Bob's peer
    CharacterMotor* cid = nullptr;       // on Cid's peer
    CharacterMotor* cidOnBob = nullptr;  // Cid's copy on Bob's peer

    void SetUp() override {
        for (GamePeer* p : {&a, &b, &c}) w.EnterMatch(*p, "R", MapID::Farm, GameMode::PvP);
        ASSERT_TRUE(w.RunUntil([&] {
            bob = gametest::peers::Ours(w, b);
            cid = gametest::peers::Ours(w, c);
            cidOnBob = cid && bob ? gametest::peers::CopyOf(w, b, cid) : nullptr;
            return cidOnBob && gametest::peers::CopyOf(w, c, bob);
        }));
        w.In(c, [&] { cid->playerWeaponManager()->SelectWeapon(std::string_view("Rifle")); });
        ASSERT_TRUE(w.RunUntil([&] {
            BaseWeaponScript* g = CopyGun();
            return g && g->gunId() == "Rifle";
        }, 3));
        w.Run(0.5f);
    }
    BaseWeaponScript* CopyGun() { return w.In(b, [&] { return cidOnBob->playerWeaponManager()->currentWeapon(); }); }
    // Cid's peer sends `perFrame` times a frame what `send` sends, for `seconds`.
    void Flood(float seconds, int perFrame, const std::function<void()>& send) {
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            w.In(c, [&] {
                for (int i = 0; i < perFrame; ++i) send();
            });
            w.Step();
        }
    }
};

// Ten times the rifle's ten shots a second, for two seconds: what is drawn is the rifle's rate
// (and a small burst), never the flood.
TEST_F(HostilePeers, ACopyIsDrawnAtItsGunsRateHoweverFastItsOwnerSendsShots) {
    BaseWeaponScript* gun = CopyGun();
    const float rate = 1.0f / gun->shotInterval;
    ASSERT_FLOAT_EQ(rate, 10);
    netservice::NetworkView* view = w.In(c, [&] { return cid->photonView(); });
    int sent = 0;
    for (int f = 0; f < 120; ++f) {
        const int n = f % 3 == 2 ? 1 : 2;  // 100 a second
        w.In(c, [&] {
            for (int i = 0; i < n; ++i) view->RPC("PushBulletRPC", RpcTarget::Others, Vector3{0, 1, 0}, Vector3{}, 0.0f);
        });
        sent += n;
        w.Step();
    }
    w.Run(0.3f);
    const int drawn = sent - gun->droppedCopyShots();
    EXPECT_LE(drawn, 2 * rate + BaseWeaponScript::CopyShotBurst + 1) << sent << " sent";
    EXPECT_GE(drawn, 2 * rate - 1);
}

// Cid reports hits of 1 on Bob in his own name: a hundred in one frame, then sixty a second for
// two seconds. Bob's owner applies what the batching rate allows.
TEST_F(HostilePeers, AFloodOfHitsFromOnePeerIsAppliedAtTheBatchingRate) {
    netservice::NetworkView* bobOnCid = w.In(c, [&] { return gametest::peers::CopyOf(w, c, bob)->photonView(); });
    const int cidId = w.In(c, [&] { return cid->ViewId(); });
    auto hit = [&] { bobOnCid->RPC("DamageRPC", RpcTarget::All, std::uint8_t(1), cidId); };
    const float before = bob->HP();
    Flood(1.0f / 60, 100, hit);
    w.Run(0.2f);
    EXPECT_LE(before - bob->HP(), CharacterDamage::HitBurst + 2);
    const float middle = bob->HP();
    Flood(2.0f, 1, hit);
    w.Run(0.2f);
    EXPECT_LE(middle - bob->HP(), 2.4f * CharacterDamage::HitsPerSecond + CharacterDamage::HitBurst);
    EXPECT_GE(middle - bob->HP(), 2 * CharacterDamage::HitsPerSecond - 1);
    EXPECT_GT(bob->GetComponent<CharacterDamage>()->droppedHits(), 100);
    EXPECT_GT(bob->HP(), 0);
}

}  // namespace
