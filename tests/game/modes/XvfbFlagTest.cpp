// A carrier of capture the flag as another peer sees him, drawn under a virtual X server with
// Mesa's software renderer: Ann takes Bob's team's flag and Bob, 10 m and then 40 m away, sees it
// over her copy's head with its mark in his team's colour. The state comes first (the flag carried
// by her copy on Bob's peer, over its head, the mark on, the picture from Bob's camera), then the
// pixels; the same pixel check must reject the picture taken before she took the flag.
#include <gtest/gtest.h>

#include <memory>

#include "../support/PeerPictures.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/character/CharacterMotor.h"
#include "game/data/DataModel.h"
#include "game/match/GameController.h"
#include "game/modes/Flag.h"
#include "game/net/MultiplayerController.h"
#include "support/XvfbRun.h"

using namespace game;
using engine::Vector3;
using gametest::peers::CopyOf;
using gametest::peers::Ours;

namespace {

struct Picture {
    engine::Image image;
    engine::Camera* camera = nullptr;
    std::pair<int, int> Pixel(Vector3 p) const {
        const Vector3 s = camera->WorldToScreenPoint(p);
        return {static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y)};
    }
    // Pixels of colour `c` (within `tolerance` a channel) in the box from 1.9 m to 4.5 m above
    // `feet`, 1.5 m to each side as the camera sees it: where a carried flag and its mark are.
    int AboveHead(Vector3 feet, engine::Color c, int tolerance = 40) const {
        const Vector3 side = camera->transform()->right() * 1.5f;
        const auto tl = Pixel(feet - side + Vector3{0, 4.5f, 0}), br = Pixel(feet + side + Vector3{0, 1.9f, 0});
        const int want[3] = {static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255)};
        int n = 0;
        for (int y = std::max(0, tl.second); y <= std::min(image.height - 1, br.second); ++y)
            for (int x = std::max(0, tl.first); x <= std::min(image.width - 1, br.first); ++x) {
                const std::uint8_t* p = image.At(x, y);
                bool near = true;
                for (int k = 0; k < 3; ++k) near = near && std::abs(p[k] - want[k]) <= tolerance;
                n += near;
            }
        return n;
    }
};

TEST(FlagPictures, TheCarriersFlagAndMarkOverHisHeadSeenByAnotherPeerAtTenAndFortyMetres) {
    RUN_UNDER_XVFB();
    gametest::PeerPictures pictures;
    std::string error;
    ASSERT_TRUE(pictures.Open({"flag"}, error)) << error;
    gametest::GameWorlds& w = pictures.w();
    gametest::GamePeer& ann = pictures.ann();
    gametest::GamePeer& bob = pictures.bob();
    engine::RenderSystem* render = &pictures.render();
    ASSERT_TRUE(gametest::peers::MeetInMatch(w, ann, bob, GameMode::CaptureFlag, TeamID::TeamA, TeamID::TeamB));
    w.Run(0.5f);
    CharacterMotor* annC = Ours(w, ann);
    CharacterMotor* annOnBob = CopyOf(w, bob, annC);
    ASSERT_NE(annOnBob, nullptr);
    Flag* bobsFlag = w.In(bob, [] {
        for (Flag* f : engine::FindObjectsOfType<Flag>())
            if (f->myTeam == TeamID::TeamB) return f;
        return static_cast<Flag*>(nullptr);
    });
    ASSERT_NE(bobsFlag, nullptr);
    const engine::Color friendly = w.In(bob, [] { return DataModel::instance->teamA_Color; });
    // Bob is far off, out of the way; Ann stands on the open track, first beside his base.
    const Vector3 base = bobsFlag->initPos->position();
    const Vector3 spot{0, 0.1f, -14};
    w.In(bob, [&] { Ours(w, bob)->transform()->SetPosition({30, 0.1f, -30}); });

    engine::Camera* cam = w.In(bob, [&] {
        engine::GameObject* o = engine::GameObject::Create("PictureCamera");
        auto* c = o->AddComponent<engine::Camera>();
        c->depth = 100;
        c->fieldOfView = 40;
        c->farClipPlane = 200;
        return c;
    });
    // The pixels of the team's colour over the head, measured with the camera as it shot.
    auto shoot = [&](const char* name, Vector3 feet, float distance) {
        w.In(bob, [&] {
            cam->transform()->SetPosition(feet + Vector3{distance, 2.2f, 0});
            cam->transform()->LookAt(feet + Vector3{0, 2.6f, 0});
        });
        Picture p;
        p.camera = cam;
        engine::WorldScope scope(*bob.world);
        p.image = pictures.Shoot(name);
        const engine::FrameData& f = render->lastFrame();
        EXPECT_TRUE(f.viewCount > 0 && f.views[f.viewCount - 1].camera == cam) << name;
        return p.AboveHead(feet, friendly);
    };

    // Before: Ann on the track, the flag at home; nothing of the team's colour over her head.
    w.In(ann, [&] { annC->transform()->SetPosition(spot); });
    w.Run(1.0f);
    EXPECT_EQ(bobsFlag->state(), Flag::State::Home);
    const Vector3 feetBefore = annOnBob->transform()->position();
    const int without = shoot("before", feetBefore, 10);

    // She takes it and walks back onto the track.
    w.In(ann, [&] { annC->transform()->SetPosition(base + Vector3{0, 0.1f, 0}); });
    w.Run(0.6f);
    w.In(ann, [&] { annC->transform()->SetPosition(spot); });
    w.Run(1.0f);
    // What exists on Bob's peer: his flag carried by Ann's copy, over its head, its mark on.
    ASSERT_EQ(bobsFlag->state(), Flag::State::Carried);
    ASSERT_EQ(bobsFlag->myOwner.get(), annOnBob);
    const Vector3 feet = annOnBob->transform()->position();
    EXPECT_LT(Vector3::Distance(bobsFlag->transform()->position(), feet + Vector3{0, Flag::CarryHeight, 0}), 0.05f);
    EXPECT_TRUE(bobsFlag->carrierMarker->gameObject()->activeInHierarchy());
    EXPECT_EQ(bobsFlag->carrierMarker->material.color, friendly);
    const int atTen = shoot("near", feet, 10), atForty = shoot("far", feet, 40);
    EXPECT_GT(atTen, 150) << "at 10 m";
    EXPECT_GT(atForty, 12) << "at 40 m";
    // The check rejects the picture with the flag at home.
    EXPECT_LT(without, 10) << "before the pick-up";
}

}  // namespace
