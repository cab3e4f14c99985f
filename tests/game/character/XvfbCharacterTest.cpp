// A character seen from another peer, drawn under a virtual X server with Mesa's software
// renderer: the copy standing, walking in mid-stride, shooting, flying on its jetpack's
// flames and lying dead. Each picture
// is checked first by the state it shows (the copy, its clothing, its animator, the camera
// that drew it), then by its pixels; every pixel check also has a picture it must reject.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "../support/PeerPictures.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "game/character/CharacterAnimation.h"
#include "game/character/CharacterMotor.h"
#include "game/character/CharacterSync.h"
#include "game/character/JetPack.h"
#include "game/character/PlayerClothingManager.h"
#include "game/character/SpineRotation.h"
#include "game/match/GameController.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "support/XvfbRun.h"

using namespace game;
using engine::Vector3;
using gametest::peers::Ours;

namespace {

const engine::Color kBackdrop(1, 0, 1);  // no outfit is magenta

bool IsBody(const std::uint8_t* p) { return !(p[0] > 200 && p[1] < 60 && p[2] > 200); }

// What a picture shows of the character, measured in metres at the copy's depth.
struct Picture {
    engine::Image image;
    engine::Camera* camera = nullptr;
    Vector3 origin;  // the copy's feet

    // Pixel column and row (from the top) where the camera sees a world point.
    std::pair<int, int> Pixel(Vector3 p) const {
        const Vector3 s = camera->WorldToScreenPoint(p);
        return {static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y)};
    }
    float MetresPerPixel() const {
        const auto a = Pixel(origin), b = Pixel(origin + Vector3{0, 1, 0});
        return 1.0f / static_cast<float>(a.second - b.second);
    }
    // Runs of body pixels along the row at a height above the feet, 1.5 m either side.
    int RunsAt(float height) const {
        const auto l = Pixel(origin + Vector3{-1.5f, height, 0}), r = Pixel(origin + Vector3{1.5f, height, 0});
        int runs = 0;
        bool in = false;
        for (int x = std::max(0, l.first); x < std::min(image.width, r.first); ++x) {
            const bool body = IsBody(image.At(x, l.second));
            if (body && !in) ++runs;
            in = body;
        }
        return runs;
    }
    // How far forward (+X, the copy's heading) the body reaches at a height, in metres.
    float ReachAt(float height) const {
        const auto c = Pixel(origin + Vector3{0, height, 0});
        int last = c.first;
        for (int x = c.first; x < image.width; ++x)
            if (IsBody(image.At(x, c.second))) last = x;
        return static_cast<float>(last - c.first) * MetresPerPixel();
    }
    // Height and width of the box around every body pixel, in metres.
    std::pair<float, float> Extent() const {
        int x0 = image.width, x1 = -1, y0 = image.height, y1 = -1;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (IsBody(image.At(x, y))) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        if (x1 < 0) return {0, 0};
        return {static_cast<float>(y1 - y0) * MetresPerPixel(), static_cast<float>(x1 - x0) * MetresPerPixel()};
    }
};

// Flame-coloured pixels (orange to yellow, neither body nor backdrop) in a box around the
// copy's back, from 0.9 m below its feet to 1.2 m above them; `plume` counts only those lower
// than 0.6 m above the feet, well under the nozzles, where the flame streams down.
bool IsFlame(const std::uint8_t* p) { return p[0] > 200 && p[1] > 100 && p[1] < 250 && p[2] < 150; }
int FlamePixels(const Picture& p, bool plume = false) {
    const auto tl = p.Pixel(p.origin + Vector3{-1.0f, 1.2f, 0}), br = p.Pixel(p.origin + Vector3{1.0f, -0.9f, 0});
    const int plumeRow = p.Pixel(p.origin + Vector3{0, 0.6f, 0}).second;
    int n = 0;
    for (int y = std::max(0, tl.second); y < std::min(p.image.height, br.second); ++y)
        for (int x = std::max(0, tl.first); x < std::min(p.image.width, br.first); ++x)
            if ((!plume || y > plumeRow) && IsFlame(p.image.At(x, y))) ++n;
    return n;
}
bool FliesOnFlames(const Picture& p) { return FlamePixels(p) > 120 && FlamePixels(p, true) > 30; }

// The verdicts the pictures are judged by.
bool Stands(const Picture& p) {
    auto [h, w] = p.Extent();
    return h > 1.6f && h < 2.0f && h > 1.5f * w;
}
bool LegsApart(const Picture& p) { return p.RunsAt(0.3f) >= 2; }
bool Aims(const Picture& p) { return p.ReachAt(1.38f) > 0.45f; }
bool LiesDown(const Picture& p) {
    auto [h, w] = p.Extent();
    return h < 0.8f && w > 1.4f && w > 2 * h;
}
// The measures behind the verdicts, for the failure message.
std::string Measures(const Picture& p) {
    auto [h, w] = p.Extent();
    return "height " + std::to_string(h) + " m, width " + std::to_string(w) + " m, leg runs " +
           std::to_string(p.RunsAt(0.3f)) + ", reach at the shoulder " + std::to_string(p.ReachAt(1.38f)) + " m";
}

TEST(CharacterPictures, ACopyStandsWalksShootsFliesAndLiesDeadSeenFromAnotherPeer) {
    RUN_UNDER_XVFB();

    gametest::PeerPictures pictures;
    std::string error;
    ASSERT_TRUE(pictures.Open({"copy"}, error)) << error;
    gametest::GameWorlds& w = pictures.w();
    gametest::GamePeer& a = pictures.ann();
    gametest::GamePeer& b = pictures.bob();
    engine::RenderSystem* render = &pictures.render();
    for (auto* p : {&a, &b}) w.EnterMatch(*p, "R", MapID::Farm, GameMode::PvP);
    ASSERT_TRUE(w.RunUntil([&] {
        return Ours(w, a) && Ours(w, b) && w.In(b, [] { return GameController::instance->OtherPlayers.size() == 1; });
    }));
    w.Run(0.3f);
    CharacterMotor* ann = Ours(w, a);
    CharacterMotor* copy = w.In(b, [] { return GameController::instance->OtherPlayers[0].get(); });
    auto* anim = copy->GetComponent<CharacterAnimation>();
    engine::Animator* animator = anim->animator.get();

    // Bob's view of Ann's copy: from its left side, against a plain backdrop away from the map.
    // Ann's stream is switched off, so the copy's place, heading, spine angles and walk input are
    // set on it here, as her stream would set them, without her having to stand on nothing there.
    w.In(a, [&] { ann->GetComponent<CharacterSync>()->SetEnabled(false); });
    w.Run(0.5f);
    copy->GetComponent<CharacterSync>()->BufferedPositions.clear();
    const Vector3 at{300, 0, 300};
    engine::Camera* cam = w.In(b, [&] {
        copy->transform()->SetPosition(at);
        copy->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
        anim->SetSpineEulers({0, 90, 0});
        engine::GameObject* o = engine::GameObject::Create("PictureCamera");
        auto* c = o->AddComponent<engine::Camera>();
        c->depth = 100;
        c->clearFlags = engine::CameraClearFlags::SolidColor;
        c->backgroundColor = kBackdrop;
        c->fieldOfView = 40;
        c->farClipPlane = 20;
        o->transform()->SetPosition(at + Vector3{0, 1.0f, -5.5f});
        o->transform()->LookAt(at + Vector3{0, 0.9f, 0});
        return c;
    });

    // The pictures are measured with Bob's camera and screen.
    std::optional<engine::WorldScope> inBob(std::in_place, *b.world);
    auto shoot = [&](const char* name) {
        Picture p;
        p.camera = cam;
        p.origin = at;
        p.image = pictures.Shoot(name);
        // The picture is this camera's: the last view drawn.
        const engine::FrameData& f = render->lastFrame();
        EXPECT_TRUE(f.viewCount > 0 && f.views[f.viewCount - 1].camera == cam) << name;
        return p;
    };

    // What exists: a copy that is not Bob's, dressed for other peers, posing its own spine.
    EXPECT_FALSE(w.In(b, [&] { return copy->IsMine(); }));
    auto* clothing = copy->GetComponent<PlayerClothingManager>();
    ASSERT_NE(clothing->wornSet(), nullptr);
    EXPECT_TRUE(clothing->wornSet()->FullBody->activeSelf() && clothing->wornSet()->Head->activeSelf());
    EXPECT_FALSE(clothing->wornSet()->LeftArm->activeSelf());
    EXPECT_TRUE(anim->spineBoneRot->enabled());

    w.Run(0.5f);
    const Picture standing = shoot("standing");
    SCOPED_TRACE("standing: " + Measures(standing));
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed_f"), 0.5f);
    EXPECT_TRUE(Stands(standing));
    EXPECT_FALSE(LegsApart(standing));
    EXPECT_FALSE(Aims(standing));
    EXPECT_FALSE(LiesDown(standing));

    // Walking forward, caught where the stride is widest (a quarter into the cycle).
    w.In(b, [&] { copy->moveNormalDir = {0, 1}; });
    w.Step();
    w.In(b, [&] { animator->Play("Movement.Move", -1, 0.24f); });
    const Picture walking = shoot("walking");
    SCOPED_TRACE("walking: " + Measures(walking));
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed_f"), 1.0f);
    EXPECT_TRUE(LegsApart(walking));
    EXPECT_FALSE(LiesDown(walking));

    // Ann shoots on her peer; the remote call starts the attack on Bob's copy.
    w.In(b, [&] { copy->moveNormalDir = {0, 0}; });
    w.In(a, [&] { ann->playerWeaponManager()->SelectWeapon(std::string_view("Rifle")); });  // fires while held
    w.Run(0.2f);
    w.In(a, [&] { ann->StartShoot(); });
    ASSERT_TRUE(w.RunUntil([&] { return copy->isNowShooting; }, 1.0f));
    w.Run(0.4f);
    const Picture shooting = shoot("shooting");
    SCOPED_TRACE("shooting: " + Measures(shooting));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(animator->GetLayerIndex("TopMovement")).IsName("Attack"));
    EXPECT_TRUE(Aims(shooting));
    EXPECT_FALSE(LiesDown(shooting));

    EXPECT_FALSE(FliesOnFlames(shooting)) << FlamePixels(shooting);
    EXPECT_FALSE(FliesOnFlames(standing)) << FlamePixels(standing);

    // Ann flies on her peer: the jetpack's remote call lights the flames of Bob's copy, which
    // her stream would have lifted; it hangs 0.6 m up here.
    w.In(a, [&] { ann->StopShooting(); });
    w.Run(0.2f);
    JetPack* copyJet = copy->myJetPack.get();
    ASSERT_TRUE(copyJet);
    w.In(a, [&] { ann->myJetPack->StartFlight(); });
    ASSERT_TRUE(w.RunUntil([&] { return copy->isJetFlying; }, 1.0f));
    const Vector3 up = at + Vector3{0, 0.6f, 0};
    w.In(b, [&] { copy->transform()->SetPosition(up); });
    w.Run(0.4f);
    EXPECT_TRUE(copyJet->jetFlames.size() == 2 && copyJet->jetFlames[0]->isPlaying() && copyJet->jetFlames[1]->isPlaying());
    EXPECT_FALSE(copyJet->isRunning);  // only the owner flies; the copy shows it
    Picture flying = shoot("flying");
    flying.origin = up;
    EXPECT_TRUE(FliesOnFlames(flying)) << FlamePixels(flying) << " flame pixels, " << FlamePixels(flying, true)
                                       << " in the plume";
    // Landed: the flames go out with the flight.
    w.In(a, [&] { ann->myJetPack->StopFlight(); });
    w.Run(0.6f);
    EXPECT_FALSE(copy->isJetFlying);
    Picture landed = shoot("landed");
    landed.origin = up;
    EXPECT_FALSE(FliesOnFlames(landed)) << FlamePixels(landed);
    w.In(b, [&] { copy->transform()->SetPosition(at); });
    w.Run(0.2f);

    // Death: the copy's death sequence, falling on its back (the first of the five clips).
    w.In(b, [&] {
        anim->OnDie();
        animator->SetFloat("DeathAnimIndex", 0);
    });
    w.Run(1.5f);
    const Picture dead = shoot("dead");
    SCOPED_TRACE("dead: " + Measures(dead));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(animator->GetLayerIndex("Death")).IsName("Death"));
    EXPECT_NEAR(animator->transform()->localPosition().y, 0.0f, 1e-5f);
    EXPECT_TRUE(LiesDown(dead));
    EXPECT_FALSE(Stands(dead));
    EXPECT_FALSE(LegsApart(dead) && Stands(dead));

    inBob.reset();
}

}  // namespace
