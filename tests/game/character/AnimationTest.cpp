// The character's animation companions on the real templates and graph: the walk blend, shots
// raised by the attack clips, stop, reload, death and respawn, clothing and the blob shadow.
#include <gtest/gtest.h>

#include "../support/GameWorlds.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMesh.h"
#include "game/character/CharacterAnimation.h"
#include "game/character/CharacterAudioController.h"
#include "game/character/CharacterMotor.h"
#include "game/character/BoneRotation.h"
#include "game/character/PlayerClothingManager.h"
#include "game/character/RootMotionOff.h"
#include "game/character/SaveFixedRotation.h"
#include "game/character/ShadowPlane.h"
#include "game/character/SpineRotation.h"
#include "game/data/StorageController.h"
#include "game/match/GameController.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "netservice/client/NetworkView.h"

using namespace game;
using engine::Vector3;
using gametest::peers::Ours;

namespace {

// A gun that counts the shots its character's animation pushes.
class CountingGun final : public BaseWeaponScript {
    ENGINE_COMPONENT(CountingGun, BaseWeaponScript)
public:
    // Shots pushed since the last reset. The attack test zeroes it before each run, so its value
    // is the count for that run alone.
    int shots = 0;
    int reloadsFinished = 0;
    void PushBullet() override { ++shots; }
    // The base runs first, so the gun still gets its ordinary end of reload and the count is only
    // added on top.
    void OnReloadFinished() override {
        BaseWeaponScript::OnReloadFinished();
        ++reloadsFinished;
    }
};
ENGINE_REGISTER(CountingGun) {}

// One frame at 60 per second, so Frames(30) is half a second and Frames(60) a whole one.
constexpr float kFrame = 1.0f / 60;

// One Ranger on a floor of the Ground layer in a world with no network, holding a counting gun.
struct AnimFixture : ::testing::Test {
    // Members are built in this order and destroyed in reverse: the world needs the profile's path
    // to start, and the scope needs the world. Keep the profile first and the scope last.
    gametest::TempProfile profile;
    std::unique_ptr<engine::World> world = gametest::MakeLocalWorld(profile.path);
    engine::WorldScope scope{*world};
    CharacterMotor* motor = nullptr;
    CharacterAnimation* anim = nullptr;
    engine::Animator* animator = nullptr;
    CountingGun* gun = nullptr;

    void SetUp() override {
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        // The box is 1 unit thick and centred at -0.5, so its top is at y = 0. It reaches 100
        // units from the origin along x and z; the shadow tests go past that edge to find empty
        // space.
        floor->AddComponent<engine::BoxCollider>()->size = {200, 1, 200};
        floor->transform()->SetPosition({0, -0.5f, 0});
        engine::GameObject::Create("GameController")->AddComponent<GameController>();
        engine::GameObject* o = engine::Templates::Instantiate("Ranger", {0, 0.05f, 0}, engine::Quaternion::identity());
        ASSERT_NE(o, nullptr);
        motor = o->GetComponent<CharacterMotor>();
        anim = o->GetComponent<CharacterAnimation>();
        ASSERT_TRUE(motor && anim && anim->animator);
        animator = anim->animator.get();
        Frames(1);  // the weapon manager equips the skin's gun before the first frame
        ASSERT_TRUE(motor->playerWeaponManager()->gun);
        // The counter goes on the skin's own gun object and then becomes the current weapon, so
        // the shots raised by the clips reach it. This has to wait for the frame above, because
        // before it there may be no gun to attach to.
        gun = motor->playerWeaponManager()->gun->AddComponent<CountingGun>();
        motor->playerWeaponManager()->CurrentWeapon = gun;
        Frames(30);
    }
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) world->Step(dt);
    }
    // Steps `seconds` of game time in frames of `dt`, the last one shorter when needed.
    void RunFor(double seconds, float dt) {
        // t adds up the float steps really given to the world, so the last step makes up the
        // remainder. For 0.7 s in frames of 0.25 s the steps are 0.25, 0.25 and 0.2. A remainder
        // under 1e-9 s counts as done, which keeps rounding from adding another tiny frame.
        double t = 0;
        while (t < seconds - 1e-9) {
            const float step = static_cast<float>(std::min<double>(dt, seconds - t));
            world->Step(step);
            t += step;
        }
    }
    // Reads the upper body's layer only; the death pose is on a layer of its own. Callers pass
    // either the bare state name or the one prefixed with the layer.
    bool TopIs(const char* state) const {
        return animator->GetCurrentAnimatorStateInfo(animator->GetLayerIndex("TopMovement")).IsName(state);
    }
    // Height of the model relative to its parent, not to the world: 0.98 while alive and 0 when
    // dead, wherever the character stands.
    float ModelHeight() const { return animator->transform()->localPosition().y; }
};

TEST(CharacterAnimationSpeed, ForwardDecidesFirstThenStrafeAndNoInputStands) {
    struct Case {
        float x, y, speed;
    };
    // Speed 1 runs forward, 0 runs backward and 0.5 stands. The sign of y decides whenever y is
    // not zero, so {-1, 0.1} gives 1 and {1, -0.1} gives 0 despite the full strafe. Only with y at
    // 0 does the sign of x count, and its size does not: 0.2 gives 1.
    for (Case c : {Case{0, 0, 0.5f}, Case{-1, 0.1f, 1}, Case{1, -0.1f, 0}, Case{0, 1, 1}, Case{0, -1, 0},
                   Case{1, 0, 1}, Case{-1, 0, 0}, Case{0.2f, 0, 1}})
        EXPECT_FLOAT_EQ(CharacterAnimation::SpeedForInput(c.x, c.y), c.speed) << c.x << ", " << c.y;
}

// No input has been given since SetUp, hence the standing value at first. Each later value is
// expected in full after a single frame, so smoothing the parameter over time would fail here.
TEST_F(AnimFixture, TheWalkInputDrivesTheSpeedBlendEveryFrame) {
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed_f"), 0.5f);
    motor->moveNormalDir = {-1, 0.1f};  // strafing left with a little forward runs forward
    Frames(1);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed_f"), 1.0f);
    motor->moveNormalDir = {0, -1};
    Frames(1);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed_f"), 0.0f);
}

// Every gun kind's attack clip: N cycles give N shots at any frame time, also frames that span
// several cycles. Kinds that end their own cycle keep attacking only with automatic shooting.
TEST_F(AnimFixture, AttackClipsRaiseOneShotPerCycleAtAnyFrameTime) {
    // The clock would otherwise cap long frames. RunFor counts the full step it asked for, so with
    // a capped 2.9 s frame less game time would pass than the expected shots need.
    world->clock().maximumDeltaTime = 10;
    StorageController::SetAutoshootEnabled(true);
    struct Kind {
        float index;
        double cycle;
    };
    for (Kind k : {Kind{0, 0.1}, Kind{1, 0.3}, Kind{2, 0.9}, Kind{3, 1.4}}) {
        // The longest frame covers the extreme cases. With a cycle of 0.1 s the whole 0.7 s run is
        // one frame that must raise seven shots; with 1.4 s the 9.8 s run takes frames of 2.9,
        // 2.9, 2.9 and 1.1, most of them spanning two cycles.
        for (float dt : {1.0f / 60, 1.0f / 7, 0.25f, 2.9f}) {
            // Ends the attack of the previous case and lets one frame pass before the next gun
            // kind is set. The counter is cleared after that, so nothing left over from the
            // earlier case is counted.
            motor->StopShootingRPC();
            anim->EnterPauseMode();
            Frames(1);
            anim->SetGunIndex(k.index);
            gun->shots = 0;
            motor->StartShootRPC();
            // Checked before any frame runs: the attack must begin inside the call itself, so that
            // the run below starts at the beginning of a cycle.
            ASSERT_TRUE(TopIs("TopMovement.Attack"));
            const int cycles = 7;
            // The run stops right at the end of the seventh cycle. A shot lost at a cycle
            // boundary, or an eighth raised early, would both show in the count.
            RunFor(cycles * k.cycle, dt);
            EXPECT_EQ(gun->shots, cycles) << "weapon index " << k.index << ", frame " << dt;
        }
    }
}

TEST_F(AnimFixture, WithoutAutomaticShootingAPistolFiresOncePerPressAndGoesIdle) {
    // The setting is reached through a static call rather than the fixture, so each test that
    // depends on it sets it for itself.
    StorageController::SetAutoshootEnabled(false);
    anim->SetGunIndex(1);
    motor->StartShootRPC();
    Frames(60);  // a second: more than three pistol cycles
    EXPECT_EQ(gun->shots, 1);
    EXPECT_TRUE(TopIs("Idle"));
    EXPECT_FALSE(anim->IsInAttackMode());
}

TEST_F(AnimFixture, StoppingDependsOnHowTheGunShoots) {
    struct Case {
        bool reloading, loop, cycle;
        bool attackAfter;
        const char* stateAfter;
    };
    // Without a shoot cycle the gun leaves attack mode at once. It also goes to Idle, unless it is
    // reloading, when the state on the layer is left alone. With a shoot cycle both mode and state
    // stay, whether or not the gun loops. No frame runs in between, so these are the direct
    // results of UnShoot.
    for (Case c : {Case{true, true, false, false, "Attack"}, Case{false, true, false, false, "Idle"},
                   Case{false, true, true, true, "Attack"}, Case{false, false, true, true, "Attack"}}) {
        anim->Shoot();
        gun->isReloading = c.reloading;
        gun->isLoopShooting = c.loop;
        gun->hasShootCycle = c.cycle;
        anim->UnShoot();
        EXPECT_EQ(anim->IsInAttackMode(), c.attackAfter) << c.reloading << c.loop << c.cycle;
        EXPECT_TRUE(TopIs(c.stateAfter)) << c.reloading << c.loop << c.cycle;
        // Cleared here because the next case calls Shoot before it sets its own flags.
        gun->isReloading = false;
        anim->EnterPauseMode();
    }
}

TEST_F(AnimFixture, ReloadKeepsTheAttackOnlyWhenTheGunResumesAndItsClipEndsTheReload) {
    for (bool resume : {true, false}) {
        anim->Shoot();
        gun->continueSootAfterReload = resume;
        // ReloadR is called straight on the animation, not through the gun, so the test marks the
        // gun as reloading itself. The end of the clip has to clear the mark.
        gun->isReloading = true;
        gun->reloadsFinished = 0;
        anim->ReloadR();
        EXPECT_EQ(anim->IsInAttackMode(), resume);
        EXPECT_TRUE(TopIs("Reload"));
        Frames(100);  // the reload clip is 1.5 s
        // 100 frames are about 1.67 s, just past the end of the clip, and the end must be reported
        // exactly once.
        EXPECT_EQ(gun->reloadsFinished, 1);
        EXPECT_FALSE(gun->isReloading);
        EXPECT_TRUE(TopIs(resume ? "Attack" : "Idle"));
        anim->EnterPauseMode();
    }
}

TEST_F(AnimFixture, TheBodyLiesAtTheOriginAfterDeathAndStandsAgainAfterRespawn) {
    EXPECT_NEAR(ModelHeight(), 0.98f, 1e-5f);
    engine::Transform* hips = animator->transform()->Find("Hips");
    ASSERT_NE(hips, nullptr);
    // Measured from the character's root, so the height at which the root rests on the floor does
    // not matter. The same figure is the target after respawn.
    const float standing = hips->position().y - motor->transform()->position().y;
    EXPECT_NEAR(standing, 0.98f, 0.05f);

    anim->OnDie();
    EXPECT_NEAR(ModelHeight(), 0.0f, 1e-6f);
    EXPECT_TRUE(animator->GetBool("Death_b"));
    const float index = animator->GetFloat("DeathAnimIndex");
    // Any whole number from 0 to 4 passes, so the test does not depend on which death animation
    // was chosen.
    EXPECT_TRUE(index >= 0 && index <= 4 && index == std::floor(index)) << index;
    EXPECT_FALSE(anim->spineBoneRot->enabled());
    Frames(90);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(animator->GetLayerIndex("Death")).IsName("Death"));
    EXPECT_LT(hips->position().y - motor->transform()->position().y, 0.25f);  // lying on the ground

    anim->OnRespawn();
    EXPECT_NEAR(ModelHeight(), 0.98f, 1e-5f);
    EXPECT_FALSE(animator->GetBool("Death_b"));
    EXPECT_FALSE(anim->spineBoneRot->enabled());  // the owner's spine is the camera's
    Frames(10);
    EXPECT_NEAR(hips->position().y - motor->transform()->position().y, standing, 0.05f);
}

TEST_F(AnimFixture, BodyMeshesBindAtRestSoTheBootsTouchTheGround) {
    auto* legs = animator->transform()->Find("Swat0_Legs");
    ASSERT_NE(legs, nullptr);
    auto* skin = legs->gameObject()->GetComponent<engine::SkinnedMesh>();
    ASSERT_NE(skin, nullptr);
    // Skinned by direct call, so the vertices are ready without waiting for a drawn frame.
    skin->Skin();
    ASSERT_NE(skin->skinnedMesh(), nullptr);
    float lowest = 1e9f;
    // The vertices are in the space of the legs object, so each is taken to world space before its
    // height is compared with the character's root.
    for (const auto& v : skin->skinnedMesh()->vertices) lowest = std::min(lowest, legs->TransformPoint(v.position).y);
    EXPECT_NEAR(lowest, motor->transform()->position().y, 0.06f);
}

TEST_F(AnimFixture, TheBlobShadowLiesOnTheGroundUnderTheCharacterInView) {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    // The tag marks this as the main camera, the one whose view the test moves the character out
    // of and back into.
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>();
    cam->transform()->SetPosition({0, 3, -6});
    cam->transform()->LookAt(Vector3{0, 0, 0});
    engine::GameObject* shadow = motor->shadowPlane.get();
    Frames(2);
    EXPECT_TRUE(shadow->activeSelf());
    EXPECT_NEAR(shadow->transform()->position().y, 0.02f, 0.01f);

    // Over a drop deeper than the cast it disappears; out of the camera's view it stays as it was.
    motor->transform()->SetPosition({150, 0.05f, 0});
    Frames(1);
    // x = 150 is 50 units past the edge of the floor, so there is no ground below. The camera
    // still looks at the origin, and the shadow keeps its last state.
    EXPECT_TRUE(shadow->activeSelf());
    motor->transform()->SetPosition({0, 30, 5});
    // Drops the fall speed gathered over the void, so the character is still near y = 30 when the
    // shadow is checked.
    motor->vertVelocity = 0;
    // The camera moves along with the character. Out of view the shadow would simply stay on, and
    // the drop would not be tested.
    cam->transform()->SetPosition({0, 32, -3});
    cam->transform()->LookAt(Vector3{0, 30, 5});
    Frames(1);
    EXPECT_FALSE(shadow->activeSelf());
}

TEST_F(AnimFixture, DeathAndKillSoundsPlayOnceOnTheCharactersSource) {
    auto* audio = motor->GetComponent<CharacterAudioController>();
    ASSERT_TRUE(audio && audio->audioSource);
    EXPECT_EQ(audio->audioSource->oneShotsPlaying(), 0);
    audio->PlayDeathSound();
    audio->PlayMakeKillSound();
    // No frame runs between the two calls, so both sounds must play side by side; the second may
    // not replace the first.
    EXPECT_EQ(audio->audioSource->oneShotsPlaying(), 2);
}

TEST_F(AnimFixture, PosingComponentsOverrideTheAnimationAfterItRan) {
    engine::Transform* arm = animator->transform()->Find("Hips/Spine/Chest/LeftArm");
    engine::Transform* fore = arm->Find("LeftForeArm");
    ASSERT_TRUE(arm && fore);
    auto* local = motor->gameObject()->AddComponent<BoneRotation>();
    local->bone = arm;
    local->isLocal = true;
    local->wantedRotation = {0, 0, 0};
    // Changes only z of the rotation set above. Euler angles read back from 0 to 360, so -40 is
    // expected as 320 below.
    local->SetZAngle(-40);
    auto* fixed = fore->gameObject()->AddComponent<SaveFixedRotation>();
    fixed->fixedRotationZ = 25;
    Frames(2);  // the clips set both bones every frame; the components win
    EXPECT_NEAR(arm->localEulerAngles().z, 320, 0.05f);
    EXPECT_NEAR(fore->localEulerAngles().z, 25, 0.05f);
    // From here the rotation is in world space, so the next check reads eulerAngles instead of
    // localEulerAngles.
    local->isLocal = false;
    local->wantedRotation = {0, 45, 0};
    Frames(1);
    EXPECT_NEAR(arm->eulerAngles().y, 45, 0.05f);
    // Death lets the animation have every bone again.
    anim->OnDie();
    EXPECT_FALSE(local->enabled());
    anim->OnRespawn();
    EXPECT_TRUE(local->enabled());
}

TEST_F(AnimFixture, AThrowShowsTheGrenadeInTheHandUntilItsReleaseThenGoesBackToIdle) {
    engine::GameObject* grenade = anim->grenade.get();
    ASSERT_NE(grenade, nullptr);
    EXPECT_FALSE(grenade->activeSelf());
    motor->ThrowGrenadeRPC(static_cast<std::uint8_t>(BulletType::Grenade));
    EXPECT_TRUE(TopIs("GrenadeThrow"));
    EXPECT_TRUE(grenade->activeSelf());
    // Half a second in, the grenade is still held. Six more frames make 0.6 s, past the release,
    // and the last forty make about 1.27 s, past the end of the throw.
    Frames(30);  // the release is a little past half of the 1 s throw
    EXPECT_TRUE(grenade->activeSelf());
    Frames(6);
    EXPECT_FALSE(grenade->activeSelf());
    Frames(40);
    EXPECT_TRUE(TopIs("Idle"));
}

TEST_F(AnimFixture, TheDeathStateSwitchesRootMotionOffWhileItPlays) {
    // Switched on first, so that the test can see the death state turn it off and the respawn
    // bring it back.
    animator->applyRootMotion = true;
    anim->OnDie();
    Frames(2);
    EXPECT_FALSE(animator->applyRootMotion);
    anim->OnRespawn();
    Frames(2);
    EXPECT_TRUE(animator->applyRootMotion);
}

TEST_F(AnimFixture, AShadowPlaneFollowsItsObjectOnTheGroundAndHidesOverNothing) {
    engine::GameObject* crate = engine::GameObject::Create("Crate");
    crate->transform()->SetPosition({20, 3, 0});
    engine::GameObject* plane = engine::GameObject::Create("Shadow", crate->transform());
    auto* r = plane->AddComponent<engine::MeshRenderer>();
    r->primitive = engine::PrimitiveType::Plane;
    // NameToLayer gives a layer's index, while the cast takes a mask with one bit per layer, hence
    // the shift.
    plane->AddComponent<ShadowPlane>()->shadowPlaneLayers = 1 << engine::LayerMask::NameToLayer("Ground");
    Frames(2);
    EXPECT_TRUE(r->enabled());
    EXPECT_NEAR(plane->transform()->position().y, 0.02f, 0.01f);
    crate->transform()->SetPosition({25, 2, 4});
    Frames(1);
    // The plane is a child of the crate and follows it sideways, but its height comes from the
    // ground: the crate drops from 3 to 2 and the plane stays at 0.02.
    EXPECT_NEAR(plane->transform()->position().x, 25, 1e-4f);
    EXPECT_NEAR(plane->transform()->position().y, 0.02f, 0.01f);
    crate->transform()->SetPosition({500, 3, 0});  // off the floor
    Frames(1);
    EXPECT_FALSE(r->enabled());
}

// Three sets of empty parts, each part a child named after its set and role.
struct Wardrobe {
    PlayerClothingManager* clothing = nullptr;
    explicit Wardrobe(engine::GameObject* owner) {
        clothing = owner->AddComponent<PlayerClothingManager>();
        for (int i = 0; i < 3; ++i) {
            PlayerSet s;
            auto part = [&](const char* role) {
                return engine::Ref<engine::GameObject>(
                    engine::GameObject::Create("Swat" + std::to_string(i) + role, owner->transform()));
            };
            s.LeftArm = part("LeftArm");
            s.RightArm = part("RightArm");
            s.FullBody = part("FullBody");
            s.Head = part("Head");
            s.Legs = part("Legs");
            s.Equips = {part("Vest")};
            clothing->SwatSets.push_back(s);
        }
        // Only the head is filled in; the other parts of this set stay empty, so the code that
        // hides sets has to cope with missing parts.
        PlayerSet terr;
        terr.Head = engine::GameObject::Create("TerrHead", owner->transform());
        clothing->TerrSets.push_back(terr);
    }
};

TEST(PlayerClothing, TwoTeamBPlayersWithThreeSetsWearSetsTwoAndZero) {
    gametest::TempProfile profile;
    auto world = gametest::MakeLocalWorld(profile.path);
    engine::WorldScope scope(*world);
    struct Case {
        int viewId;
        int set;
    };
    // The set is the view id modulo the number of sets: 1001 % 3 is 2 and 1002 % 3 is 0.
    // Neighbouring ids therefore get different sets.
    for (Case c : {Case{1001, 2}, Case{1002, 0}}) {
        // A new figure for each case, so parts switched by the first case cannot affect the
        // second.
        Wardrobe w(engine::GameObject::Create("Figure"));
        EXPECT_EQ(w.clothing->SetIndexFor(false, c.viewId), c.set);
        w.clothing->SetUpBody(false, c.viewId);
        for (int i = 0; i < 3; ++i) {
            const PlayerSet& s = w.clothing->SwatSets[i];
            EXPECT_EQ(s.FullBody->activeSelf(), i == c.set) << c.viewId << " set " << i;  // no motor: a display figure
            EXPECT_EQ(s.Head->activeSelf(), i == c.set);
            EXPECT_EQ(s.Equips[0]->activeSelf(), i == c.set);
            EXPECT_FALSE(s.LeftArm->activeSelf());
        }
        EXPECT_FALSE(w.clothing->TerrSets[0].Head->activeSelf());
    }
}

// Which parts of a character's worn set are shown, as "FullBody Head Legs LeftArm RightArm Equips" flags.
std::string Shown(const PlayerClothingManager& c) {
    // For example, "00111-" is the owner's first-person view, with legs and both arms but no
    // equipment, and "11100E" is the whole body with its equipment and without the separate arms.
    // A missing part reads as 0.
    const PlayerSet* s = c.wornSet();
    if (!s) return "no set";
    std::string out;
    for (const auto* part : {&s->FullBody, &s->Head, &s->Legs, &s->LeftArm, &s->RightArm})
        out += (*part && (*part)->activeSelf()) ? '1' : '0';
    // E needs at least one piece and every piece shown; an empty or partly shown list gives "-".
    bool equips = !s->Equips.empty();
    for (const auto& e : s->Equips) equips = equips && e->activeSelf();
    return out + (equips ? "E" : "-");
}

TEST(PlayerClothing, TheOwnerNeverSeesHisHeadOrBodyInFirstPersonOtherPeersDo) {
    gametest::GameWorlds w;
    gametest::GamePeer& a = w.AddPeer("Ann");
    gametest::GamePeer& b = w.AddPeer("Bob");
    for (auto* p : {&a, &b}) w.EnterMatch(*p, "R", MapID::Farm, GameMode::PvP);
    // Waits for both own characters and also for Ann's copy in Bob's world, which the checks below
    // compare with her original.
    ASSERT_TRUE(w.RunUntil([&] {
        return Ours(w, a) && Ours(w, b) &&
               w.In(b, [] { return GameController::instance->OtherPlayers.size() == 1; });
    }));
    w.Run(0.2f);
    CharacterMotor* ann = Ours(w, a);
    // The lambda runs inside Bob's world, so that GameController::instance is his controller and
    // not Ann's.
    CharacterMotor* annOnBob = w.In(b, [] { return GameController::instance->OtherPlayers[0].get(); });
    ASSERT_TRUE(ann && annOnBob);
    const int viewId = ann->ViewId();
    EXPECT_EQ(annOnBob->ViewId(), viewId);
    auto* mine = ann->GetComponent<PlayerClothingManager>();
    auto* copy = annOnBob->GetComponent<PlayerClothingManager>();
    // No team: the Swat list; both peers pick the same set by the view id.
    EXPECT_EQ(mine->wornSet(), &mine->SwatSets[viewId % mine->SwatSets.size()]);
    EXPECT_EQ(copy->wornSet(), &copy->SwatSets[viewId % copy->SwatSets.size()]);
    EXPECT_EQ(Shown(*mine), "00111-");
    EXPECT_EQ(Shown(*copy), "11100E");
    EXPECT_EQ(ann->gameObject()->name, "-------OurPlayer-------None_" + ann->playerInfo.name);
    EXPECT_EQ(annOnBob->gameObject()->name, "Player_None__" + annOnBob->playerInfo.name);
    // The other sets are hidden everywhere.
    const PlayerSet& other = copy->SwatSets[(viewId + 1) % copy->SwatSets.size()];
    EXPECT_FALSE(other.FullBody->activeSelf() || other.Head->activeSelf() || other.Legs->activeSelf());

    // From behind the shoulder the owner sees the whole body; back in first person, only arms and legs.
    w.In(a, [] { GameController::instance->cameraMode = CameraMode::TPS; });
    w.Step();
    EXPECT_EQ(Shown(*mine), "11100E");
    w.In(a, [] { GameController::instance->cameraMode = CameraMode::FPS; });
    w.Step();
    EXPECT_EQ(Shown(*mine), "00111-");

    // The copy poses its spine from the stream's angles; the owner's camera poses his.
    auto* copyAnim = annOnBob->GetComponent<CharacterAnimation>();
    EXPECT_TRUE(copyAnim->spineBoneRot->enabled());
    EXPECT_FALSE(ann->GetComponent<CharacterAnimation>()->spineBoneRot->enabled());
    w.In(b, [&] { copyAnim->SetSpineEulers({10, 90, 0}); });
    w.Step();
    EXPECT_NEAR(copyAnim->spineBoneRot->transform()->eulerAngles().y, 90, 0.1f);

    // A shot started by the owner plays the attack on the copy too.
    w.In(a, [&] { ann->StartShoot(); });
    // The shot reaches the copy over the network, so it is awaited for up to a second instead of
    // being checked after one step.
    ASSERT_TRUE(w.RunUntil([&] { return annOnBob->isNowShooting; }, 1.0f));
    EXPECT_TRUE(copyAnim->IsInAttackMode());

    // The gun's reload reaches every peer through the character's view, to the animation.
    engine::Animator* copyAnimator = copyAnim->animator.get();
    auto copyTop = [&] {
        return copyAnimator->GetCurrentAnimatorStateInfo(copyAnimator->GetLayerIndex("TopMovement")).IsName("Reload");
    };
    w.In(a, [&] { ann->photonView()->RPC("ReloadR", netservice::RpcTarget::All); });
    ASSERT_TRUE(w.RunUntil(copyTop, 1.0f));
    // Sent to All, the call must also play on the sender. The wait above ends within 1 s and the
    // reload clip lasts 1.5 s, so Ann's own animation is still in Reload here.
    EXPECT_TRUE(w.In(a, [&] {
        auto* an = ann->GetComponent<CharacterAnimation>()->animator.get();
        return an->GetCurrentAnimatorStateInfo(an->GetLayerIndex("TopMovement")).IsName("Reload");
    }));
}

}  // namespace
