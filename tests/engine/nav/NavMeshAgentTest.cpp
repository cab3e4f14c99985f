#include <cmath>

#include "NavFixture.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"

namespace engine::test {

// A character that walks where its agent says, as the bots' characters will.
class Follower : public Behaviour {
    ENGINE_COMPONENT(Follower, Behaviour)
    void Update() override {
        GetComponent<CharacterController>()->SimpleMove(GetComponent<NavMeshAgent>()->desiredVelocity());
    }
};
ENGINE_REGISTER(Follower) {}

namespace {

class AgentTest : public NavTest {
protected:
    NavMeshAgent* Agent(Vector3 at, float speed = 4) {
        GameObject* o = GameObject::Create("Agent");
        o->transform()->SetPosition(at);
        auto* a = o->AddComponent<NavMeshAgent>();
        a->speed = speed;
        return a;
    }
    static Vector3 Pos(NavMeshAgent* a) { return a->transform()->position(); }
    NavMeshAgent* Character(Vector3 at) {
        GameObject* o = GameObject::Create("Character");
        o->transform()->SetPosition(at);
        auto* cc = o->AddComponent<CharacterController>();
        cc->radius = 0.4f;
        cc->height = 1.8f;
        cc->center = Vector3(0, 0.9f, 0);
        auto* a = o->AddComponent<NavMeshAgent>();
        a->updatePosition = false;
        a->speed = 4;
        o->AddComponent<Follower>();
        return a;
    }
};

TEST_F(AgentTest, WalksAroundTheWallAtItsSpeedOnTheGameClock) {
    Floor();
    Wall();
    nav().RequestBuild();
    NavMeshAgent* a = Agent(Vector3(0, 0, -5));
    ASSERT_TRUE(a->SetDestination(Vector3(0, 0, 5)));
    const float length = a->path().length();
    const float seconds = length / a->speed;
    // Half the time: halfway along, never inside the wall, not straight across.
    for (float t = 0; t < seconds / 2; t += 0.02f) {
        world_.Step(0.02f);
        ASSERT_FALSE(InsideWall(Pos(a))) << Pos(a).x << " " << Pos(a).z;
    }
    EXPECT_NEAR(a->remainingDistance(), length / 2, a->speed * 0.05f);
    EXPECT_NEAR(a->velocity().magnitude(), a->speed, 0.1f);
    EXPECT_GT(std::fabs(Pos(a).x), 5.5f);  // rounding an end
    Run(seconds / 2 + 0.1f);
    EXPECT_LT(Vector3::Distance(Pos(a), Vector3(0, 0, 5)), 0.06f);
    EXPECT_NEAR(a->velocity().magnitude(), 0, 1e-3f);
    // It faces where it last walked: towards +z, around the end of the wall.
    EXPECT_GT(a->transform()->forward().z, 0.3f);
}

TEST_F(AgentTest, TimeScaleSlowsIt) {
    Floor();
    nav().RequestBuild();
    NavMeshAgent* a = Agent(Vector3(-5, 0, 0));
    ASSERT_TRUE(a->SetDestination(Vector3(5, 0, 0)));
    world_.clock().timeScale = 0.5f;
    Run(1);
    EXPECT_NEAR(Pos(a).x, -5 + 0.5f * a->speed, 0.1f);
}

TEST_F(AgentTest, UnreachableTargetGivesNoPathAndTheAgentStands) {
    Floor();
    Box("Block", Vector3(4, 0.75f, 0), Vector3(4, 1.5f, 4));
    nav().RequestBuild();
    NavMeshAgent* a = Agent(Vector3(-5, 0, 0));
    EXPECT_FALSE(a->SetDestination(Vector3(4, 1.5f, 0)));
    EXPECT_FALSE(a->hasPath());
    EXPECT_TRUE(a->hasDestination());
    Run(2);
    EXPECT_LT(Vector3::Distance(Pos(a), Vector3(-5, 0, 0)), 1e-4f);
    EXPECT_EQ(a->desiredVelocity().sqrMagnitude(), 0);
    EXPECT_EQ(a->stuckSeconds(), 0);  // standing for want of a path is not being stuck on one
}

TEST_F(AgentTest, StopsShortByTheStoppingDistanceAndWhenStopped) {
    Floor();
    nav().RequestBuild();
    NavMeshAgent* a = Agent(Vector3(-5, 0, 0));
    a->stoppingDistance = 2;
    ASSERT_TRUE(a->SetDestination(Vector3(5, 0, 0)));
    Run(1);
    const float x = Pos(a).x;
    EXPECT_NEAR(x, -1, 0.1f);
    a->isStopped = true;
    Run(1);
    EXPECT_FLOAT_EQ(Pos(a).x, x);
    EXPECT_EQ(a->stuckSeconds(), 0);
    a->isStopped = false;
    Run(3);
    EXPECT_NEAR(Pos(a).x, 3, 0.05f);
    EXPECT_TRUE(a->hasPath());
}

// A character that goes where the agent says, as a controller would.
TEST_F(AgentTest, WithoutUpdatePositionItOnlySteers) {
    Floor();
    Wall();
    nav().RequestBuild();
    NavMeshAgent* a = Agent(Vector3(0, 0, -5));
    a->updatePosition = false;
    ASSERT_TRUE(a->SetDestination(Vector3(0, 0, 5)));
    world_.Step(0.02f);
    EXPECT_LT(Vector3::Distance(Pos(a), Vector3(0, 0, -5)), 1e-5f);
    const Vector3 v = a->desiredVelocity();
    EXPECT_NEAR(v.magnitude(), a->speed, 1e-3f);
    EXPECT_EQ(v.y, 0);
    EXPECT_GT(std::fabs(v.x), std::fabs(v.z));  // towards an end of the wall, not through it
    // The character follows, a little clumsily (80% of the advice), and still gets there.
    for (int i = 0; i < 500 && a->remainingDistance() > 0.05f; ++i) {
        a->transform()->SetPosition(Pos(a) + a->desiredVelocity() * 0.8f * 0.02f);
        world_.Step(0.02f);
        ASSERT_FALSE(InsideWall(Pos(a)));
    }
    EXPECT_LT(Vector3::Distance(Pos(a), Vector3(0, 0, 5)), 0.35f);
    EXPECT_LT(a->longestStuckSeconds(), 0.1f);
}

TEST_F(AgentTest, StuckTimeGrowsOnTheGameClockUntilItMovesAgain) {
    Floor();
    Wall();
    nav().RequestBuild();
    NavMeshAgent* a = Agent(Vector3(-8, 0, -5));
    a->updatePosition = false;
    // A blocked character: it never moves, and is given a slightly different target each second.
    for (int s = 0; s < 3; ++s) {
        ASSERT_TRUE(a->SetDestination(Vector3(8, 0, 5.0f + 0.1f * s)));
        Run(1);
    }
    EXPECT_NEAR(a->stuckSeconds(), 3, 0.05f);
    // Now it follows at full speed for a second: progress again.
    for (int i = 0; i < 50; ++i) {
        a->transform()->SetPosition(Pos(a) + a->desiredVelocity() * 0.02f);
        world_.Step(0.02f);
    }
    EXPECT_LT(a->stuckSeconds(), 0.1f);
    EXPECT_NEAR(a->longestStuckSeconds(), 3, 0.1f);  // plus the frames of the first 10 cm
    // The world keeps the record after the agent is gone.
    const float longest = a->longestStuckSeconds();
    Destroy(a->gameObject());
    world_.Step(0.02f);
    EXPECT_FLOAT_EQ(nav().longestStuckSeconds(), longest);
}

TEST_F(AgentTest, WaitsForTheMeshAndPlansAgainWhenItChanges) {
    Floor();
    NavMeshAgent* a = Agent(Vector3(-5, 0, 0));
    EXPECT_FALSE(a->SetDestination(Vector3(5, 0, 0)));  // no mesh yet
    Run(0.5f);
    EXPECT_FLOAT_EQ(Pos(a).x, -5);
    nav().RequestBuild();
    Run(0.5f);
    EXPECT_NEAR(Pos(a).x, -5 + 0.5f * a->speed, 0.1f);
    // A wall appears across its way; after the rebuild it goes around.
    Box("Wall", Vector3(3, 1.5f, 0), Vector3(1.2f, 3, 12));
    nav().BuildNow();
    Run(0.1f);
    EXPECT_GT(a->path().length(), 10);
    nav().Clear();
    const Vector3 at = Pos(a);
    Run(0.5f);
    EXPECT_FALSE(a->hasPath());
    EXPECT_LT(Vector3::Distance(Pos(a), at), 1e-5f);
}

TEST_F(AgentTest, WarpLandsOnTheMeshOrRefuses) {
    Floor();
    Wall();
    nav().RequestBuild();
    NavMeshAgent* a = Agent(Vector3(0, 0, -5));
    EXPECT_FALSE(a->Warp(Vector3(40, 0, 40)));
    EXPECT_LT(Vector3::Distance(Pos(a), Vector3(0, 0, -5)), 1e-5f);
    ASSERT_TRUE(a->Warp(Vector3(-8, 1.0f, 5)));
    EXPECT_NEAR(Pos(a).y, 0, 0.15f);
    EXPECT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->SetDestination(Vector3(-8, 0, 8)));
    ASSERT_TRUE(a->Warp(Vector3(8, 0, -8)));
    EXPECT_TRUE(a->hasPath());  // planned again from the new place
    EXPECT_GT(a->remainingDistance(), 16);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST_F(AgentTest, ACharacterControllerFollowsItAroundTheWall) {
    Floor();
    Wall();
    nav().RequestBuild();
    NavMeshAgent* a = Character(Vector3(0, 0, -5));
    ASSERT_TRUE(a->SetDestination(Vector3(0, 0, 5)));
    const float seconds = a->path().length() / a->speed;
    Run(seconds + 0.5f);
    EXPECT_LT(Vector3::Distance(Pos(a), Vector3(0, 0, 5)), 0.35f);
    EXPECT_LT(a->longestStuckSeconds(), 0.1f);
}

// A body is not part of the mesh: the path leads through the gap it blocks, and the
// character pressing against it is stuck until it goes.
TEST_F(AgentTest, ABodyInTheOnlyGapKeepsTheCharacterStuckUntilItGoes) {
    Floor();
    Box("Wall", Vector3(-2, 1.5f, 0), Vector3(16, 3, 1.2f));  // the only gap: 6 < x < 10
    GameObject* blocker = Box("Crate", Vector3(8, 1.5f, 0), Vector3(4, 3, 1.2f));
    blocker->AddComponent<Rigidbody>()->isKinematic = true;
    nav().RequestBuild();
    NavMeshAgent* a = Character(Vector3(8, 0, -5));
    ASSERT_TRUE(a->SetDestination(Vector3(8, 0, 5)));
    Run(4);
    EXPECT_LT(Pos(a).z, -0.5f);
    // Blocked since about 1 s in (4 m to the crate at 4 m/s).
    EXPECT_GT(a->stuckSeconds(), 2.5f);
    EXPECT_LT(a->stuckSeconds(), 3.1f);
    Destroy(blocker);
    Run(3);
    EXPECT_LT(Vector3::Distance(Pos(a), Vector3(8, 0, 5)), 0.35f);
    EXPECT_LT(a->stuckSeconds(), 0.1f);
    EXPECT_GT(a->longestStuckSeconds(), 2.5f);
    EXPECT_FLOAT_EQ(nav().longestStuckSeconds(), a->longestStuckSeconds());
}

}  // namespace
}  // namespace engine::test
