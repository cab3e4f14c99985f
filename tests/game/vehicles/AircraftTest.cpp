// The airfield's aircraft on two peers: Bob (not the room's master, so the aircraft change hands)
// walks up, gets in with the get-in control and flies through the panels' own buttons; Ann
// watches the copies. Height held, level every step, the panels' engine signs, the plane's cap
// and take-off, the leave rules and the timers after them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/cameras/CarCamera.h"
#include "game/cameras/CarOrPlayerSwitcher.h"
#include "game/cameras/HeliCamera.h"
#include "game/character/CharacterMotor.h"
#include "game/character/DamageReciver2.h"
#include "game/data/DataModel.h"
#include "engine/render/Camera.h"
#include "engine/input/ScriptedInputSource.h"
#include "game/controls/CanvasInputFeed.h"
#include "game/controls/GameInputController.h"
#include "game/controls/HeliInputController.h"
#include "game/controls/PlaneInputController.h"
#include "game/match/GameController.h"
#include "game/movesync/RotateObjest.h"
#include "game/ui/match/GameWindow.h"
#include "game/vehicles/HelicopterController.h"
#include "game/vehicles/PlaneController.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"

using namespace game;
using engine::Vector3;
using gametest::GamePeer;
using gametest::GameWorlds;

namespace {

constexpr int HeliView = 350;   // PolygonWar's first helipad, at (-14, -62) facing north
constexpr int PlaneView = 360;  // the runway's north end, at (34, 88) facing south

struct Aircraft : ::testing::Test {
    GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    GamePeer& b = w.AddPeer("Bob");
    CharacterMotor* bob = nullptr;
    engine::ScriptedInputSource* keys = nullptr;  // Bob's keyboard

    void SetUp() override {
        keys = &CanvasInputFeed::Attach<engine::ScriptedInputSource>(*b.world);
        for (GamePeer* p : {&a, &b}) w.EnterMatch(*p, "R", MapID::PolygonWar, GameMode::PvP);
        ASSERT_TRUE(w.RunUntil([&] {
            return gametest::peers::Ours(w, a) && gametest::peers::Ours(w, b) &&
                   gametest::peers::CopyOf(w, a, gametest::peers::Ours(w, b));
        }, 20));
        bob = gametest::peers::Ours(w, b);
        w.Run(1);
    }
    void Key(engine::KeyCode k, bool down) { keys->Push(engine::InputEvent::Key(k, down)); }
    template <class T>
    T* On(GamePeer& p, int view) {
        return w.In(p, [&] { return dynamic_cast<T*>(Vehicle::Find(view)); });
    }
    HelicopterController* Heli(GamePeer& p) { return On<HelicopterController>(p, HeliView); }
    PlaneController* Plane(GamePeer& p) { return On<PlaneController>(p, PlaneView); }
    int32_t Actor(GamePeer& p) { return w.In(p, [] { return netservice::Network::Current()->localActor(); }); }
    int32_t Owner(GamePeer& p, Vehicle* v) { return w.In(p, [&] { return v->networkView()->ownerActor(); }); }
    // Bob walks (is put) beside the aircraft, into its sensing zone, and presses the get-in control.
    void BobBoards(Vehicle* v, Vector3 offset) {
        w.In(b, [&] { bob->transform()->SetPosition(v->transform()->position() + offset); });
        w.Run(0.3f);
        ASSERT_EQ(bob->myCar(), v) << "the sensing zone offers it";
        w.In(b, [] { GameInputController::instance->OnVehicleBtn(); });
        w.Run(0.5f);
        ASSERT_TRUE(bob->isInCar());
    }
    void BobGetsOut() {
        w.In(b, [] { GameInputController::instance->OnVehicleBtn(); });
        w.Run(0.1f);
        ASSERT_FALSE(bob->isInCar());
    }
    template <class Panel>
    Panel* PanelOf(engine::Ref<engine::GameObject> GameWindow::*panel) {
        return w.In(b, [&] {
            GameWindow* gw = GameWindow::instance;
            return (gw->*panel)->template GetComponent<Panel>();
        });
    }
    HeliInputController* HeliPanel() { return PanelOf<HeliInputController>(&GameWindow::HeliControlsPanel); }
    PlaneInputController* PlanePanel() { return PanelOf<PlaneInputController>(&GameWindow::PlaneControlsPanel); }
    float Y(GamePeer& p, Vehicle* v) { return w.In(p, [&] { return v->transform()->position().y; }); }
};

TEST_F(Aircraft, AHelicopterFlownUpTwentyMetresByBobHoldsItsHeightExactlyAndAnnSeesItThere) {
    HelicopterController* heli = Heli(b);
    ASSERT_NE(heli, nullptr);
    ASSERT_NE(Heli(a), nullptr);
    const float ground = Y(b, heli);
    BobBoards(heli, {3.3f, 0, 0});
    ASSERT_TRUE(w.RunUntil([&] { return Owner(a, Heli(a)) == Actor(b) && Owner(b, heli) == Actor(b); }, 3));
    // The helicopter camera rides on its pivot; the panel is Bob's.
    CarOrPlayerSwitcher* sw = w.In(b, [] { return CarOrPlayerSwitcher::instance.get(); });
    EXPECT_TRUE(sw->IsActiveCamera(sw->heliCamera.get()));
    EXPECT_EQ(sw->heliCamera->transform()->parent(), heli->camPivot.get());
    HeliInputController* panel = HeliPanel();
    ASSERT_EQ(panel->myHeli.get(), heli);

    w.In(b, [&] { panel->OnEngineUpBtnDown(); });
    w.Run(4);
    w.In(b, [&] { panel->OnEngineUpBtnUp(); });
    w.Run(0.1f);
    const float top = Y(b, heli);
    EXPECT_NEAR(top - ground, 20, 0.4f) << "5 m/s for 4 s";
    // No input: not a hair lower three seconds on, also while it turns on the spot.
    w.Run(1.5f);
    EXPECT_EQ(Y(b, heli), top);
    const float yaw0 = w.In(b, [&] { return heli->transform()->eulerAngles().y; });
    Key(engine::KeyCode::D, true);
    w.Run(0.9f);
    Key(engine::KeyCode::D, false);
    w.Run(0.1f);
    EXPECT_EQ(Y(b, heli), top);
    const float turned = std::remainder(w.In(b, [&] { return heli->transform()->eulerAngles().y; }) - yaw0, 360.0f);
    EXPECT_NEAR(turned, 85, 8) << "100 degrees a second at full stick (the keys' axis ramps up)";
    // A blow that tilts it: level again at the next physics steps.
    w.In(b, [&] { heli->transform()->SetRotation(engine::Quaternion::Euler(25, yaw0, -30)); });
    w.Run(0.05f);
    const Vector3 e = w.In(b, [&] { return heli->transform()->localEulerAngles(); });
    EXPECT_NEAR(std::remainder(e.x, 360.0f), 0, 1e-3f);
    EXPECT_NEAR(std::remainder(e.z, 360.0f), 0, 1e-3f);

    // Ann's copy, moved by its synchroniser: at the same height, kinematic, rotor turning.
    HelicopterController* copy = Heli(a);
    w.Run(1.5f);
    const Vector3 there = w.In(b, [&] { return heli->transform()->position(); });
    const Vector3 seen = w.In(a, [&] { return copy->transform()->position(); });
    EXPECT_NEAR(seen.y, there.y, 0.05f);
    EXPECT_LT((seen - there).magnitude(), 0.1f);
    EXPECT_TRUE(w.In(a, [&] { return copy->rb()->isKinematic; })) << "a copy does not simulate";
    RotateObjest* rotor = copy->rotors.at(0).get();
    const float spun = rotor->turned();
    w.Run(0.2f);
    EXPECT_GT(rotor->turned(), spun + 100) << "the rotor turns on the copy";
}

struct PanelCase {
    const char* name;
    bool plane;
    float up, down;
};

class AircraftPanels : public Aircraft, public ::testing::WithParamInterface<PanelCase> {};

// The panel's buttons as a finger presses them: engine up +1 on the helicopter, -1 on the plane.
TEST_P(AircraftPanels, EngineButtonsGiveTheirSignAndNoneWhenReleased) {
    const PanelCase& c = GetParam();
    Vehicle* v = c.plane ? static_cast<Vehicle*>(Plane(b)) : Heli(b);
    BobBoards(v, c.plane ? Vector3{-6.6f, 0, 0} : Vector3{3.3f, 0, 0});
    auto lift = [&] {
        return w.In(b, [&] {
            return c.plane ? static_cast<PlaneController*>(v)->liftForce : static_cast<HelicopterController*>(v)->liftForce;
        });
    };
    auto press = [&](bool up, bool down) {
        w.In(b, [&] {
            if (c.plane) {
                PlaneInputController* p = PlanePanel();
                if (up) down ? p->OnEngineUpBtnDown() : p->OnEngineUpBtnUp();
                else down ? p->OnEngineDownBtnDown() : p->OnEngineDownBtnUp();
            } else {
                HeliInputController* p = HeliPanel();
                if (up) down ? p->OnEngineUpBtnDown() : p->OnEngineUpBtnUp();
                else down ? p->OnEngineDownBtnDown() : p->OnEngineDownBtnUp();
            }
        });
        w.Run(0.05f);
    };
    press(true, true);
    EXPECT_EQ(lift(), c.up) << "engine up";
    press(true, false);
    EXPECT_EQ(lift(), 0) << "released";
    press(false, true);
    EXPECT_EQ(lift(), c.down) << "engine down";
    press(false, false);
    EXPECT_EQ(lift(), 0);
    // The legend's keys do the same on a desktop; Space does not jump out of the seat.
    Key(engine::KeyCode::Space, true);
    w.Run(0.1f);
    EXPECT_EQ(lift(), c.up) << "Space";
    EXPECT_TRUE(bob->isInCar());
    EXPECT_FALSE(w.In(b, [] { return GameInputController::instance->IsActionAvailable(ControlAction::Jump); }));
    Key(engine::KeyCode::Space, false);
    Key(engine::KeyCode::LeftShift, true);
    w.Run(0.1f);
    EXPECT_EQ(lift(), c.down) << "Left Shift";
    Key(engine::KeyCode::LeftShift, false);
    w.Run(0.1f);
    EXPECT_EQ(lift(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AircraftPanels,
                         ::testing::Values(PanelCase{"Helicopter", false, 1, -1}, PanelCase{"Plane", true, -1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Full throttle down the runway, a pull back to lift off, then a dive: airborne and never past 45.
TEST_F(Aircraft, APlaneTakesOffAndNeverPassesFortyFiveThenStopsItsEngineWhenLeft) {
    PlaneController* plane = Plane(b);
    ASSERT_NE(plane, nullptr);
    BobBoards(plane, {-6.6f, 0, 0});
    CarOrPlayerSwitcher* sw = w.In(b, [] { return CarOrPlayerSwitcher::instance.get(); });
    EXPECT_TRUE(sw->IsActiveCamera(sw->carCamera.get())) << "the car camera chases the plane";
    EXPECT_EQ(sw->carCamera->target.get(), plane->transform());
    PlaneInputController* panel = PlanePanel();
    const float ground = Y(b, plane);
    float fastest = 0, highest = 0;
    std::vector<Vector3> track;  // where Bob's plane was, frame by frame
    auto fly = [&](float seconds) {
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            w.Step();
            track.push_back(w.In(b, [&] { return plane->transform()->position(); }));
            fastest = std::max(fastest, w.In(b, [&] { return plane->rb()->velocity().magnitude(); }));
            highest = std::max(highest, Y(b, plane) - ground);
        }
    };
    w.In(b, [&] { panel->OnEngineUpBtnDown(); });
    fly(2);
    w.In(b, [&] { panel->OnEngineUpBtnUp(); });
    EXPECT_FLOAT_EQ(plane->throttle(), 1);
    fly(2.8f);
    Key(engine::KeyCode::S, true);  // pulled back
    fly(0.8f);
    Key(engine::KeyCode::S, false);
    fly(3);
    EXPECT_GT(highest, 10) << "airborne";
    // Ann's copy is up there too, on Bob's track within the last second (the link's delay and
    // the synchroniser's easing keep it behind).
    const Vector3 copy = w.In(a, [&] { return Plane(a)->transform()->position(); });
    EXPECT_GT(copy.y - ground, 10);
    float offTrack = 1e9f;
    for (std::size_t i = track.size() > 60 ? track.size() - 60 : 0; i < track.size(); ++i)
        offTrack = std::min(offTrack, (copy - track[i]).magnitude());
    EXPECT_LT(offTrack, 3.0f);
    Key(engine::KeyCode::W, true);  // nose down, flat out
    fly(1.5f);
    Key(engine::KeyCode::W, false);
    fly(1);
    EXPECT_LE(fastest, 45.001f);
    EXPECT_GT(fastest, 44.9f) << "the cap held it, not the drag";

    // Bob steps out: the engine input is -1 as the design says, yet the engine stops.
    BobGetsOut();
    EXPECT_EQ(plane->liftForce, -1);
    w.Run(0.1f);
    EXPECT_EQ(plane->throttle(), 0);
    EXPECT_TRUE(plane->physicsOn());
    w.Run(3.5f);
    EXPECT_TRUE(plane->physicsOn()) << "asleep only 4 s after the driver left";
    w.Run(0.6f);
    EXPECT_FALSE(plane->physicsOn());
    EXPECT_TRUE(plane->rb()->isKinematic);
}

// Bob climbs 5 m and gets out: the empty helicopter comes down, its model tilted by the landing
// is levelled 7 s after he left, and then it sleeps.
TEST_F(Aircraft, AnEmptyHelicopterComesDownAndIsLevelledAndAsleepSevenSecondsAfterItsDriverLeft) {
    HelicopterController* heli = Heli(b);
    const float ground = Y(b, heli);
    BobBoards(heli, {3.3f, 0, 0});
    HeliInputController* panel = HeliPanel();
    w.In(b, [&] { panel->OnEngineUpBtnDown(); });
    w.Run(1);
    w.In(b, [&] { panel->OnEngineUpBtnUp(); });
    EXPECT_GT(Y(b, heli) - ground, 4);
    BobGetsOut();
    EXPECT_EQ(heli->liftForce, 0);
    w.Run(2);
    EXPECT_LT(Y(b, heli) - ground, 0.3f) << "down on its skids";
    engine::Transform* model = heli->heliBody->transform();
    w.In(b, [&] { model->SetRotation(engine::Quaternion::Euler(8, model->eulerAngles().y, -6)); });
    w.Run(4.3f);  // 6.4 s after he left
    EXPECT_TRUE(heli->physicsOn());
    EXPECT_GT(std::abs(std::remainder(model->eulerAngles().x, 360.0f)), 7);
    w.Run(0.8f);
    EXPECT_FALSE(heli->physicsOn());
    EXPECT_TRUE(heli->rb()->isKinematic);
    EXPECT_NEAR(std::remainder(model->eulerAngles().x, 360.0f), 0, 1e-3f);
    EXPECT_NEAR(std::remainder(model->eulerAngles().z, 360.0f), 0, 1e-3f);
    EXPECT_TRUE(w.In(a, [&] { return Heli(a)->rb()->isKinematic; }));
}

// Ann shoots Bob's helicopter down at 10 m: it crashes once, Bob is out, Ann is credited once, the
// camera that rode on it is off it before it goes, and 2.7 s later it is gone on both peers.
TEST_F(Aircraft, AHelicopterShotDownCrashesOnceAndTheCameraThatRodeOnItSurvives) {
    HelicopterController* heli = Heli(b);
    BobBoards(heli, {3.3f, 0, 0});
    HeliInputController* panel = HeliPanel();
    w.In(b, [&] { panel->OnEngineUpBtnDown(); });
    w.Run(2);
    w.In(b, [&] { panel->OnEngineUpBtnUp(); });
    CharacterMotor* ann = gametest::peers::Ours(w, a);
    const int annExp = w.In(a, [] { return DataModel::PlayerExp(); });
    const int bobExp = w.In(b, [] { return DataModel::PlayerExp(); });
    auto hit = [&](float dmg) {
        w.In(a, [&] { Heli(a)->GetComponent<DamageReciver2>()->Damage(dmg, ann->ViewId()); });
        w.Run(0.5f);
    };
    hit(200);
    EXPECT_FLOAT_EQ(w.In(b, [&] { return heli->hp(); }), heli->maxHP - 200);
    hit(200);
    hit(200);  // a wreck takes no more
    EXPECT_TRUE(heli->crashed);
    EXPECT_EQ(heli->hp(), 0);
    EXPECT_FALSE(bob->isInCar()) << "thrown out";
    CarOrPlayerSwitcher* sw = w.In(b, [] { return CarOrPlayerSwitcher::instance.get(); });
    EXPECT_FALSE(sw->heliCamera->enabled());
    EXPECT_FALSE(sw->heliCamera->transform()->IsChildOf(heli->transform()));
    EXPECT_EQ(w.In(a, [] { return DataModel::PlayerExp(); }) - annExp, heli->expPoints) << "credited once";
    EXPECT_EQ(w.In(b, [] { return DataModel::PlayerExp(); }), bobExp);
    w.Run(3);
    for (GamePeer* p : {&a, &b}) EXPECT_EQ(w.In(*p, [] { return Vehicle::Find(HeliView); }), nullptr);
    EXPECT_NE(w.In(b, [] { return engine::Camera::main(); }), nullptr) << "Bob's main camera is still there";
}

}  // namespace
