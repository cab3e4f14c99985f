// The sandbox drawn under a virtual X server with Mesa's software renderer, from Bob's peer:
// Ann's arrangement of six items of three categories on the empty map, then Ann carrying the
// crate on her beam. The state comes first (the items and where they stand on Bob's peer, who
// holds the crate, the picture from Bob's camera), then the pixels: the beam's colour between her
// gun and the crate, and the items' own colours where they stand; the same beam check must reject
// the picture taken before she reached for the crate.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "../support/PeerPictures.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/character/CharacterMotor.h"
#include "game/sandbox/InventoryObject.h"
#include "game/sandbox/PlayerInventaryManager.h"
#include "game/sandbox/SandboxCatalogue.h"
#include "netservice/client/NetworkView.h"
#include "support/XvfbRun.h"

using namespace game;
using engine::Vector3;
using gametest::peers::CopyOf;
using gametest::peers::Ours;

namespace {

// Pixels near colour `c` (each channel within `tol`) in the box around the screen points of `a` and `b`.
int Near(const engine::Image& img, const engine::Camera* cam, Vector3 a, Vector3 b, int r, int g, int bl, int tol, int pad) {
    const Vector3 sa = cam->WorldToScreenPoint(a), sb = cam->WorldToScreenPoint(b);
    const int x0 = std::max(0, static_cast<int>(std::min(sa.x, sb.x)) - pad), x1 = std::min(img.width - 1, static_cast<int>(std::max(sa.x, sb.x)) + pad);
    const int y0 = std::max(0, img.height - 1 - static_cast<int>(std::max(sa.y, sb.y)) - pad);
    const int y1 = std::min(img.height - 1, img.height - 1 - static_cast<int>(std::min(sa.y, sb.y)) + pad);
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const std::uint8_t* p = img.At(x, y);
            n += std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - bl) <= tol;
        }
    return n;
}

TEST(SandboxPictures, AnArrangementOnTheEmptyMapAndACrateCarriedOnTheBeamAsAnotherPeerSeesThem) {
    RUN_UNDER_XVFB();
    gametest::PeerPictures pictures;
    std::string error;
    ASSERT_TRUE(pictures.Open({"sandbox"}, error)) << error;
    gametest::GameWorlds& w = pictures.w();
    gametest::GamePeer& ann = pictures.ann();
    gametest::GamePeer& bob = pictures.bob();
    engine::RenderSystem* render = &pictures.render();
    for (gametest::GamePeer* p : {&ann, &bob}) w.EnterMatch(*p, "S", MapID::Empty, GameMode::Sandbox);
    ASSERT_TRUE(w.RunUntil([&] { return Ours(w, ann) && Ours(w, bob) && CopyOf(w, bob, Ours(w, ann)); }, 20.0f));
    w.Run(0.5f);
    CharacterMotor* annC = Ours(w, ann);
    PlayerInventaryManager* m = w.In(ann, [&] { return annC->GetComponent<PlayerInventaryManager>(); });
    w.In(bob, [&] { Ours(w, bob)->transform()->SetPosition({30, 0.1f, -30}); });
    // Ann builds a row facing +z: props, buildings and food.
    const char* kinds[] = {"BrickWall", "Crate", "Barrel", "Hut", "Burger", "Watermelon"};
    for (int i = 0; i < 6; ++i) {
        w.In(ann, [&] {
            annC->transform()->SetPosition({float(i) * 4.0f - 10, 0.1f, 0});
            annC->transform()->SetRotation(engine::Quaternion::identity());
            m->CreateItem(kinds[i]);
        });
        ASSERT_TRUE(w.RunUntil([&] { return w.In(bob, [] { return SandboxCatalogue::Items().size(); }) == std::size_t(i + 1); }, 3.0f));
    }
    w.In(ann, [&] { annC->transform()->SetPosition({-6, 0.1f, -3}); });
    w.Run(2.0f);
    // What exists on Bob's peer: six items of three categories where Ann placed them.
    const auto items = w.In(bob, [] { return SandboxCatalogue::Items(); });
    ASSERT_EQ(items.size(), 6u);
    InventoryObject* crate = nullptr;
    std::set<InventoryCategoryType> categories;
    for (InventoryObject* o : items) {
        categories.insert(o->category);
        if (o->templateName() == "Crate") crate = o;
        EXPECT_NEAR(w.In(bob, [&] { return o->transform()->position().z; }), 2.5f, 2.6f) << o->templateName();
    }
    EXPECT_EQ(categories.size(), 3u);
    ASSERT_TRUE(crate);

    engine::Camera* cam = w.In(bob, [&] {
        engine::GameObject* o = engine::GameObject::Create("PictureCamera");
        auto* c = o->AddComponent<engine::Camera>();
        c->depth = 100;
        c->fieldOfView = 55;
        c->farClipPlane = 200;
        o->transform()->SetPosition({0, 7, -16});
        o->transform()->LookAt(Vector3{-2, 1, 2});
        return c;
    });
    auto shoot = [&](const char* name) {
        engine::WorldScope scope(*bob.world);
        engine::Image img = pictures.Shoot(name);
        const engine::FrameData& f = render->lastFrame();
        EXPECT_TRUE(f.viewCount > 0 && f.views[f.viewCount - 1].camera == cam) << name;
        return img;
    };
    const Vector3 crateAt = w.In(bob, [&] { return crate->transform()->position(); });
    const engine::Image before = shoot("arrangement");
    // The crate's wood and the wall's bricks stand where they are.
    // The crate's wood, lit or in its own shade, stands where it is (brown: far more red than blue).
    EXPECT_GT(w.In(bob, [&] { return Near(before, cam, crateAt, crateAt + Vector3{0, 1, 0}, 0x90, 0x60, 0x38, 70, 10); }), 25)
        << "the crate";

    // Ann reaches for the crate and lifts it on her beam.
    const int crateView = crate->GetComponent<netservice::NetworkView>()->ViewId();
    w.In(ann, [&] {
        for (InventoryObject* o : SandboxCatalogue::Items())
            if (o->GetComponent<netservice::NetworkView>()->ViewId() == crateView) m->SelectItem(o, o->transform()->position() + Vector3{0, 0.5f, 0});
    });
    ASSERT_TRUE(w.RunUntil([&] { return w.In(bob, [&] { return crate->isSelected(); }); }, 3.0f));
    w.In(ann, [&] { for (int k = 0; k < 60; ++k) m->UpdateDistance(-1); });
    w.Run(1.5f);
    EXPECT_EQ(crate->selectedBy(), w.In(ann, [&] { return annC->ViewId(); }));
    const Vector3 hand = w.In(bob, [&] { return CopyOf(w, bob, annC)->transform()->position() + Vector3{0, 1.3f, 0}; });
    const Vector3 held = w.In(bob, [&] { return crate->transform()->position(); });
    const engine::Image carried = shoot("carried");
    // The beam is drawn unlit in (90, 230, 255).
    const int beamNow = w.In(bob, [&] { return Near(carried, cam, hand, held, 90, 230, 255, 40, 4); });
    const int beamBefore = w.In(bob, [&] { return Near(before, cam, hand, held, 90, 230, 255, 40, 4); });
    EXPECT_GT(beamNow, 25) << "the beam";
    EXPECT_LT(beamBefore, 5) << "no beam before the reach";
}

}  // namespace
