/*
 * Pins down the sign and order of rotations, how poses pass from parent to child, and the edge
 * cases of the angle, packing, colour and object-tree helpers. Tests that create objects first
 * declare a World and then a WorldScope on it, because GameObject::Create takes no world argument
 * and works in the one in scope. Expected values are exact results worked out by hand, compared
 * with a small tolerance where floats pass through trigonometry.
 */
#include <gtest/gtest.h>

#include "engine/core/ExtensionsMethods.h"
#include "engine/core/GameObject.h"
#include "engine/core/GeneralUtils.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Non-fatal checks, so one call can report all three components. The tolerance is absolute, not
// relative to the size of the numbers.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Rotation, ConventionsOfTheWorld) {
    // Positive pitch tilts forward downward; positive yaw turns right; roll about Z.
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
    // Roll first, then pitch, then yaw.
    Quaternion q = Quaternion::Euler(30, 40, 50);
    // The rightmost factor acts on the vector first: roll 50, then pitch 30, then yaw 40. The test
    // vector has three different components, so a swapped order shows.
    Quaternion composed = Quaternion::Euler(0, 40, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 50);
    ExpectNear(q * Vector3{1, 2, 3}, composed * Vector3{1, 2, 3});
}

struct EulerCase {
    Vector3 in, out;
};
class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};
TEST_P(EulerRoundTrip, ReadsBackInZeroTo360) {
    ExpectNear(Quaternion::Euler(GetParam().in).eulerAngles(), GetParam().out, 2e-3f);
}
// Negative angles come back plus 360 (-10 as 350) and full turns are dropped (370 as 10). The
// pitches stay well short of 90, where yaw and roll could no longer be told apart.
INSTANTIATE_TEST_SUITE_P(Cases, EulerRoundTrip,
                         ::testing::Values(EulerCase{{10, 20, 30}, {10, 20, 30}},
                                           EulerCase{{-10, -20, -30}, {350, 340, 330}},
                                           EulerCase{{0, 370, 0}, {0, 10, 0}},
                                           EulerCase{{0, -90, 0}, {0, 270, 0}},
                                           EulerCase{{45, 180, 0}, {45, 180, 0}},
                                           EulerCase{{0, 0, 0}, {0, 0, 0}}));

TEST(Transform, HierarchyPointsAndDirections) {
    World w;
    WorldScope s(w);
    GameObject* parent = GameObject::Create("p");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("c", parent->transform());
    child->transform()->SetLocalPosition({0, 0, 1});
    // Scale, then rotate, then move: (0, 0, 1) doubles to (0, 0, 2), yaw 90 turns it to (2, 0, 0),
    // and the parent's 10 gives 12.
    ExpectNear(child->transform()->position(), {12, 0, 0});
    ExpectNear(parent->transform()->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    ExpectNear(child->transform()->forward(), Vector3::right());
    // Moving the parent moves the child's cached world position.
    parent->transform()->SetPosition({0, 5, 0});
    // The offset (2, 0, 0) is unchanged, so only the parent's position differs. A stale cache
    // would still give (12, 0, 0).
    ExpectNear(child->transform()->position(), {2, 5, 0});
    // Re-parenting keeps the world pose.
    child->transform()->SetParent(nullptr);
    ExpectNear(child->transform()->position(), {2, 5, 0});
    // With no parent left to supply the factor 2, the child's own scale has to take it over.
    ExpectNear(child->transform()->localScale(), {2, 2, 2});
}

TEST(Transform, LookAtRotateAroundAndSiblings) {
    World w;
    WorldScope s(w);
    Transform* t = GameObject::Create("t")->transform();
    t->LookAt({0, 0, -5});
    ExpectNear(t->forward(), Vector3::back());
    t->SetPosition({1, 0, 0});
    t->RotateAround(Vector3::zero(), Vector3::up(), 90);
    // Yaw 90 takes forward to right, and so right to back: (1, 0, 0) ends at (0, 0, -1).
    ExpectNear(t->position(), {0, 0, -1});
    Transform* a = GameObject::Create("a", t)->transform();
    Transform* b = GameObject::Create("b", t)->transform();
    b->SetAsFirstSibling();
    EXPECT_EQ(t->GetChild(0), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    ExtensionsMethods::SetPositionY(a, 7);
    EXPECT_NEAR(a->position().y, 7, 1e-5f);
    // `a` has no offset of its own, so it sits at its parent's z of -1, which setting y must leave
    // alone.
    EXPECT_NEAR(a->position().z, -1, 1e-5f);
}

TEST(Mathf, AnglesWrap) {
    // The signed short way from the first angle to the second: 1 - 359 is -358, which wraps to 2.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(359, 1), 2);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(1, 359), -2);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::Clamp(5, 0, 1), 1);
}

TEST(GeneralUtils, NetworkPacking) {
    // Both conversions cut towards zero and then hold to their range: -1.7 gives -1 as a short,
    // where rounding down would give -2, and 0 as a byte. 70000 stops at 255 and 32767 instead of
    // wrapping.
    struct { float in; int byte; int shortv; } cases[] = {
        {-5.0f, 0, -5}, {0.9f, 0, 0}, {12.7f, 12, 12}, {255.5f, 255, 255}, {70000.0f, 255, 32767},
        {-70000.0f, 0, -32768}, {-1.7f, 0, -1}};
    for (auto& c : cases) {
        EXPECT_EQ(GeneralUtils::ByteIt(c.in), c.byte) << c.in;
        EXPECT_EQ(GeneralUtils::ShortIt(c.in), c.shortv) << c.in;
    }
}

TEST(GeneralUtils, ColoursAndDigits) {
    // Half of 255 is 127.5, which must round up to 128, hex 80. Cutting it off would give 7F.
    EXPECT_EQ(GeneralUtils::ColorToHex(Color{1, 0.5f, 0}), "FF8000");
    EXPECT_EQ(GeneralUtils::ColorToHex(GeneralUtils::HexToColor("1A2b3C")), "1A2B3C");
    EXPECT_EQ(GeneralUtils::HexToColor("FF0000"), (Color{1, 0, 0, 1}));
    // Empty text passes, so a caller about to parse the digits has to check for it separately.
    EXPECT_TRUE(GeneralUtils::IsDigitsOnly(""));
    EXPECT_TRUE(GeneralUtils::IsDigitsOnly("0123"));
    EXPECT_FALSE(GeneralUtils::IsDigitsOnly("12a"));
    EXPECT_FALSE(GeneralUtils::IsDigitsOnly("-1"));
}

TEST(GeneralUtils, HierarchyChores) {
    World w;
    WorldScope s(w);
    GameObject* root = GameObject::Create("root");
    GameObject::Create("a", root->transform());
    GameObject* b = GameObject::Create("b", root->transform());
    GameObject::Create("c", b->transform());
    GeneralUtils::SetLayerRecursively(root, 9);
    // This is "c", a grandchild of the root, so the layer has to travel further than the direct
    // children.
    EXPECT_EQ(b->transform()->GetChild(0)->gameObject()->layer(), 9);
    GeneralUtils::RemoveAllChilds(root->transform());
    // The counts are read only after a step, so the test does not promise that the children are
    // gone as soon as the call returns.
    w.Step(0.02f);
    EXPECT_EQ(root->transform()->childCount(), 0);
    EXPECT_EQ(w.objectCount(), 1u);
}

}  // namespace
