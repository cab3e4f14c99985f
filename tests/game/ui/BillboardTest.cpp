// The farm's billboard on two peers of one match, hit by real bullets from the pool: our own
// player's first hit opens its link (once) and takes the board away on his peer only; a shot of
// anyone else opens nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "game/character/CharacterMotor.h"
#include "game/ui/AdsCanvas.h"
#include "game/ui/LinkOpener.h"
#include "game/weapons/GunBullet.h"
#include "game/weapons/WeaponsPoolManager.h"

using namespace game;

namespace {

struct BillboardMatch : gametest::TwoPeerMatch {
    std::vector<std::string> openedOnAnn, openedOnBob;

    AdsCanvas* Board(gametest::GamePeer& p) {
        return w.In(p, [] { return engine::FindObjectOfType<AdsCanvas>(true); });
    }
    // A rifle bullet from 8 m in front of the board, straight at its middle, as `shooter` fires it.
    void Shoot(gametest::GamePeer& p, int shooter) {
        w.In(p, [&] {
            AdsCanvas* board = engine::FindObjectOfType<AdsCanvas>(true);
            const engine::Vector3 at = board->transform()->position() + engine::Vector3{0, 0, 8};
            BaseBulletScript* bullet =
                WeaponsPoolManager::instance->Shoot(BulletType::RifleBullet, at, engine::Quaternion::Euler(0, 180, 0), shooter, true);
            // As the gun does once the bullet is out: its damage, which casts its ray.
            if (auto* g = dynamic_cast<GunBullet*>(bullet)) g->SetDamage(10);
        });
        w.Run(1);
    }
};

TEST_F(BillboardMatch, OurPlayersFirstHitOpensTheLinkOnceAndTakesTheBoardAway) {
    ASSERT_TRUE(Meet(1));
    w.In(a, [&] { LinkOpener::launcher = [&](const std::string& u) { return openedOnAnn.push_back(u), true; }; });
    w.In(b, [&] { LinkOpener::launcher = [&](const std::string& u) { return openedOnBob.push_back(u), true; }; });
    ASSERT_TRUE(Board(a) && Board(b));
    const int annId = w.In(a, [&] { return ann->ViewId(); });
    const int bobId = w.In(b, [&] { return bob->ViewId(); });

    // Bob's shot as Ann's peer sees a shot of his (a bot's on the master's peer is the same): nothing.
    Shoot(a, bobId);
    EXPECT_TRUE(openedOnAnn.empty());
    EXPECT_TRUE(w.In(a, [&] { return Board(a)->gameObject()->activeInHierarchy(); }));

    Shoot(a, annId);
    EXPECT_EQ(openedOnAnn, std::vector<std::string>{"https://www.example.org/pocket-arena"});
    EXPECT_TRUE(w.In(a, [&] { return Board(a)->hasOpened && !Board(a)->gameObject()->activeInHierarchy(); }));
    // Bob's board is his own: still there, and nothing opened on his peer.
    EXPECT_TRUE(openedOnBob.empty());
    EXPECT_TRUE(w.In(b, [&] { return Board(b)->gameObject()->activeInHierarchy(); }));
    // A later hit (the board is gone) opens nothing more.
    w.In(a, [&] { Board(a)->Damage(10, annId); });
    EXPECT_EQ(openedOnAnn.size(), 1u);
}

}  // namespace
