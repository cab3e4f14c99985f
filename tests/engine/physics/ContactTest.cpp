// Trigger and collision calls: once per pair, both sides, also when a side leaves.
#include "PhysicsFixture.h"

namespace engine::test {
namespace {

using Events = std::vector<std::string>;

// One way to end, or not end, a contact that has already begun, with the full list of calls that
// each side must have received by then.
struct TriggerCase {
    const char* name;
    // Starts with the ball inside the trigger (after a few steps); ends the contact some way.
    std::function<void(GameObject* trigger, GameObject* ball)> end;
    Events onTrigger;  // what the trigger's object heard in total
    Events onBall;     // what the ball's object heard in total
};

class TriggerTest : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

// The ball flies into the trigger, is stopped at its centre, and then the case's end function
// runs. Both logs are compared whole, so a repeated call fails as surely as a lost one.
TEST_P(TriggerTest, EnterAndExitArriveOncePerPair) {
    const TriggerCase& c = GetParam();
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* ball = Ball("Ball", {-4, 0, 0}, 0.25f);
    auto* ballLog = ball->AddComponent<ContactLog>();
    Rigidbody* rb = Body(ball, false);
    rb->SetVelocity({5, 0, 0});
    // The handles are taken before the ending, since some endings destroy a log's object; the
    // lists stay readable through them.
    auto zoneEvents = zoneLog->events;
    auto ballEvents = ballLog->events;
    Steps(40);  // 0.8 s at 5 m/s: from x = -4 to 0, inside
    rb->SetVelocity(Vector3::zero());
    // The ball touches the zone at x = -1.25, after 0.55 s. About 12 of the 40 steps therefore
    // pass with it inside, and they must not add a second Enter.
    ASSERT_EQ(*zoneEvents, Events{"TriggerEnter Ball"});
    c.end(zone, ball);
    // 60 steps are 1.2 s. The ball that leaves at 5 m/s is clear of the zone, at x = 1.25, after
    // 0.25 s.
    Steps(60);
    EXPECT_EQ(*zoneEvents, c.onTrigger);
    EXPECT_EQ(*ballEvents, c.onBall);
}

// A destroyed object hears no Exit, but the side that remains does, whether the destruction is
// immediate or not. Disabling just the collider leaves the object alive, so both sides hear the
// Exit. A ball switched off misses its own Exit yet gets a new Enter when it is back. The case
// that stays shows that 60 further steps inside add nothing.
INSTANTIATE_TEST_SUITE_P(
    Endings, TriggerTest,
    ::testing::Values(
        TriggerCase{"leaves",
                    [](GameObject*, GameObject* ball) { ball->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0}); },
                    {"TriggerEnter Ball", "TriggerExit Ball"},
                    {"TriggerEnter Zone", "TriggerExit Zone"}},
        TriggerCase{"ball destroyed", [](GameObject*, GameObject* ball) { Destroy(ball); },
                    {"TriggerEnter Ball", "TriggerExit Ball"}, {"TriggerEnter Zone"}},
        TriggerCase{"ball destroyed at once", [](GameObject*, GameObject* ball) { DestroyImmediate(ball); },
                    {"TriggerEnter Ball", "TriggerExit Ball"}, {"TriggerEnter Zone"}},
        TriggerCase{"zone destroyed", [](GameObject* zone, GameObject*) { Destroy(zone); },
                    {"TriggerEnter Ball"}, {"TriggerEnter Zone", "TriggerExit Zone"}},
        TriggerCase{"ball collider disabled",
                    [](GameObject*, GameObject* ball) { ball->GetComponent<SphereCollider>()->SetEnabled(false); },
                    {"TriggerEnter Ball", "TriggerExit Ball"},
                    {"TriggerEnter Zone", "TriggerExit Zone"}},
        TriggerCase{"ball deactivated and back",
                    [](GameObject*, GameObject* ball) {
                        // No step runs between the two calls, yet the pair must end and begin
                        // anew: the zone hears an Exit and a second Enter rather than nothing.
                        ball->SetActive(false);
                        ball->SetActive(true);
                    },
                    {"TriggerEnter Ball", "TriggerExit Ball", "TriggerEnter Ball"},
                    {"TriggerEnter Zone", "TriggerEnter Zone"}},
        TriggerCase{"stays", [](GameObject*, GameObject*) {}, {"TriggerEnter Ball"}, {"TriggerEnter Zone"}}),
    [](const auto& info) {
        // The same replacement of spaces as GoogleTest needs for parameter names.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

// The wheel has the collider and its parent has the body. A contact is told to the collider's
// object and to the body's object, once each.
TEST_F(PhysicsTest, TriggerCallsReachTheBodysObjectToo) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition({0, 5, 0});
    auto* carLog = car->AddComponent<ContactLog>();
    GameObject* wheel = Ball("Wheel", {0, 4, 0}, 0.3f);
    // Parenting keeps the wheel's place in the world, 1 m below the car. Setting the car to y = 1
    // later therefore brings the wheel to y = 0.
    wheel->transform()->SetParent(car->transform());
    auto* wheelLog = wheel->AddComponent<ContactLog>();
    Body(car, false);
    // This step runs with the wheel still above the zone, so the contact begins through the move
    // that follows and not at creation.
    Steps(1);
    car->transform()->SetPosition({0, 1, 0});  // the wheel lands at the zone's centre
    Steps(3);
    EXPECT_EQ((*carLog->events), Events{"TriggerEnter Zone"});
    EXPECT_EQ((*wheelLog->events), Events{"TriggerEnter Zone"});
}

// Contacts are counted per pair of colliders, not per trigger: each ball has its own Enter and its
// own Exit.
TEST_F(PhysicsTest, TwoCollidersInOneTriggerAreTwoPairs) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {4, 2, 2});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    auto* log = zone->AddComponent<ContactLog>();
    GameObject* a = Ball("A", {-1, 0, 0}, 0.3f);
    GameObject* b = Ball("B", {1, 0, 0}, 0.3f);
    // As kinematic bodies the balls stay where they are put, so the one change of contact is the
    // move made below.
    Body(a, false)->isKinematic = true;
    Body(b, false)->isKinematic = true;
    Steps(3);
    EXPECT_EQ((*log->events).size(), 2u);
    // Ball A alone leaves. The total of 3 shows that B's contact goes on without a new call.
    a->transform()->SetPosition({-10, 0, 0});
    Steps(3);
    EXPECT_EQ((*log->events).back(), "TriggerExit A");
    EXPECT_EQ((*log->events).size(), 3u);
}

TEST_F(PhysicsTest, AHookMayDestroyTheOtherSide) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    auto* log = zone->AddComponent<ContactLog>();
    // The ball disappears while its own Enter is being delivered. The step has to survive that,
    // and the zone must still hear the Exit that closes the pair.
    log->onTriggerEnter = [](Collider* other) { DestroyImmediate(other->gameObject()); };
    GameObject* ball = Ball("Ball", {0, 0, 0}, 0.25f);
    Body(ball, false);
    Steps(3);
    EXPECT_EQ((*log->events), (Events{"TriggerEnter Ball", "TriggerExit Ball"}));
}

TEST_F(PhysicsTest, ALandingReportsTheCollisionToBothSides) {
    GameObject* floor = Floor(0);
    auto* floorLog = floor->AddComponent<ContactLog>();
    // The crate's underside starts at 2.5 - 0.5 = 2 m. The fall takes about 0.64 s, or 32 of the
    // 60 steps, and the rest are spent lying on the floor without a further Enter.
    GameObject* crate = Box("Crate", {0, 2.5f, 0}, {1, 1, 1});
    auto* crateLog = crate->AddComponent<ContactLog>();
    Rigidbody* rb = Body(crate);
    Steps(60);
    ASSERT_EQ((*crateLog->events), Events{"CollisionEnter Floor"});
    ASSERT_EQ((*floorLog->events), Events{"CollisionEnter Crate"});
    const Collision& c = crateLog->collisions[0];
    EXPECT_EQ(c.collider, floor->GetComponent<BoxCollider>());
    // The floor has no body, so the crate's side of the report names a collider but a null
    // rigidbody.
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_GT(c.contactCount(), 0);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 0.01f) << "from the floor towards the crate";
    EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.05f);
    EXPECT_EQ(c.GetContact(0).thisCollider, crate->GetComponent<BoxCollider>());
    // Falling 2 m: about 6.3 m/s at impact; the floor comes up at the crate that fast.
    EXPECT_NEAR(c.relativeVelocity.y, 6.26f, 0.3f);
    EXPECT_GT(c.impulse.y, 0.0f);
    // The floor's report is the crate's seen from the other side. The relative velocity is the
    // other side's minus one's own: 0 - (-6.26) = 6.26 for the crate and -6.26 for the floor. The
    // normal flips in the same way.
    const Collision& f = floorLog->collisions[0];
    EXPECT_EQ(f.rigidbody, rb);
    EXPECT_NEAR(f.GetContact(0).normal.y, -1.0f, 0.01f);
    EXPECT_NEAR(f.relativeVelocity.y, -6.26f, 0.3f);
    // The teleport breaks the contact, and two steps are far too few to fall back down, so no
    // second Enter can follow the Exit.
    crate->transform()->SetPosition({0, 5, 0});
    Steps(2);
    EXPECT_EQ((*crateLog->events), (Events{"CollisionEnter Floor", "CollisionExit Floor"}));
    EXPECT_EQ((*floorLog->events), (Events{"CollisionEnter Crate", "CollisionExit Crate"}));
}

TEST_F(PhysicsTest, ASleepingPairStaysTouching) {
    Floor(0);
    GameObject* crate = Box("Crate", {0, 0.6f, 0}, {1, 1, 1});
    auto* log = crate->AddComponent<ContactLog>();
    Rigidbody* rb = Body(crate);
    // 4 s are enough for the crate to drop its 0.1 m, come to rest and fall asleep.
    Steps(200);
    ASSERT_TRUE(rb->IsSleeping());
    crate->GetComponent<BoxCollider>()->friction = 0.5f;  // a rebuild must not break the pair
    Steps(20);
    // Neither falling asleep nor the changed friction may show up as an Exit followed by an Enter.
    EXPECT_EQ((*log->events), Events{"CollisionEnter Floor"});
}

TEST_F(PhysicsTest, TheLayerMatrixAndIgnoredPairsLetThingsPass) {
    // A falls through by its layer and C by an ignored pair of colliders. B has neither exemption
    // and must land, which shows that both rules leave other objects alone.
    const int crates = 8, floors = 9;
    GameObject* floor = Floor(0);
    floor->SetLayer(floors);
    GameObject* a = Box("A", {0, 1, 0}, {1, 1, 1});
    a->SetLayer(crates);
    GameObject* b = Box("B", {5, 1, 0}, {1, 1, 1});
    GameObject* c = Box("C", {10, 1, 0}, {1, 1, 1});
    Body(a);
    Body(b);
    Body(c);
    Physics::IgnoreLayerCollision(crates, floors);
    Physics::IgnoreCollision(c->GetComponent<Collider>(), floor->GetComponent<Collider>());
    // Asked with the layers in the opposite order: the rule holds for the pair, whichever comes
    // first.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(floors, crates));
    // In 1 s of free fall a crate drops about 4.9 m, well past the -1 checked below.
    Steps(50);
    EXPECT_LT(a->transform()->position().y, -1.0f) << "its layer does not meet the floor's";
    EXPECT_NEAR(b->transform()->position().y, 0.5f, 0.05f);
    EXPECT_LT(c->transform()->position().y, -1.0f) << "an ignored pair";
    // Switching back: a body on the other side of a floor layer change collides again.
    Physics::IgnoreLayerCollision(crates, floors, false);
    // A is far below the floor by now and falling fast. It is put back above the floor and its
    // speed cleared, so that it starts the second fall from rest.
    a->transform()->SetPosition({0, 1, 0});
    a->GetComponent<Rigidbody>()->SetVelocity(Vector3::zero());
    Steps(50);
    EXPECT_NEAR(a->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, AChangedLayerTakesEffectAtTheNextStep) {
    GameObject* floor = Floor(0);
    // The rule is in place from the start but has no effect yet, as neither object is on layer 8
    // or 9. The crate can therefore come to rest on the floor first.
    Physics::IgnoreLayerCollision(8, 9);
    GameObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    Body(crate);
    Steps(10);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
    // The layers change while the two are touching. The resting contact must be dropped as well,
    // not just new ones prevented: within 0.6 s the crate sinks below y = 0.
    floor->SetLayer(9);
    crate->SetLayer(8);
    Steps(30);
    EXPECT_LT(crate->transform()->position().y, 0.0f);
}

}  // namespace
}  // namespace engine::test
