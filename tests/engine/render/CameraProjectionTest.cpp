// Camera projections: world, viewport and screen points and rays, without a window.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"
#include "engine/platform/device/Screen.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

// Compares each axis separately, with `what` naming the stage that failed.
void ExpectNear(Vector3 a, Vector3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// The defaults describe a plain 60 degree perspective camera at the origin filling the whole
// screen, so a row writes only what differs.
struct CameraSetup {
    Vector3 position;
    Vector3 euler;
    float fov = 60;
    bool orthographic = false;
    Rect rect{0, 0, 1, 1};
};

// Rows without a known viewport point skip the direct comparison and rely on the round trips
// alone.
struct Row {
    const char* name;
    CameraSetup cam;
    Vector3 world;
    bool knownViewport;
    Vector3 viewport;  // expected when known
};

// At depth d the view reaches d * T30 up and d * T30 * Aspect sideways, about 5.77 and 10.26 at
// depth 10. Both constants must stay above the table, since variables in one file are initialised
// from top to bottom.
const float T30 = std::tan(30 * Mathf::Deg2Rad);  // half of a 60 degree field of view
const float Aspect = 1280.0f / 720.0f;

// Viewport z is the signed depth along the view, negative behind the camera, and x and y are not
// clamped: twice the half width gives 0.5 + 2 * 0.5 = 1.5. Coordinates are relative to the
// camera's own rect, so its centre is 0.5 in a half-screen view too. Pitched down 30 degrees, 10
// units forward drop 5 and advance 5 * sqrt(3). The orthographic edge row relies on a default half
// height of 5.
const Row rows[] = {
    {"ahead", {}, {0, 0, 10}, true, {0.5f, 0.5f, 10}},
    {"behind", {}, {0, 0, -10}, true, {0.5f, 0.5f, -10}},
    {"behind and aside", {}, {3, 2, -7}, false, {}},
    {"top-right edge", {}, {10 * T30 * Aspect, 10 * T30, 10}, true, {1, 1, 10}},
    {"bottom-left edge", {}, {-4 * T30 * Aspect, -4 * T30, 4}, true, {0, 0, 4}},
    {"outside right", {}, {20 * T30 * Aspect, 0, 10}, true, {1.5f, 0.5f, 10}},
    {"right half viewport", {{0, 0, 0}, {}, 60, false, {0.5f, 0, 0.5f, 1}}, {0, 0, 10}, true, {0.5f, 0.5f, 10}},
    {"off-centre corner viewport", {{1, 2, 3}, {10, 20, 0}, 45, false, {0.1f, 0.6f, 0.3f, 0.25f}}, {4, -1, 30}, false, {}},
    {"yawed 90", {{0, 0, 0}, {0, 90, 0}}, {10, 0, 0}, true, {0.5f, 0.5f, 10}},
    {"pitched down 30", {{0, 10, 0}, {30, 0, 0}}, {0, 10 - 5, 5 * std::sqrt(3.0f)}, true, {0.5f, 0.5f, 10}},
    {"orthographic edge", {{0, 0, 0}, {}, 60, true}, {5 * Aspect, 5, 3}, true, {1, 1, 3}},
    {"orthographic behind", {{0, 0, 0}, {0, 45, 0}, 60, true, {0.25f, 0.25f, 0.5f, 0.5f}}, {-2, 1, -6}, false, {}},
};

class CameraProjection : public ::testing::TestWithParam<Row> {
protected:
    World world;
    WorldScope scope{world};
    Camera* Make(const CameraSetup& s) {
        // The same size that Aspect is computed from; the edge rows would miss 0 and 1 with any
        // other shape.
        Screen::SetSize(1280, 720);
        GameObject* o = GameObject::Create("Cam");
        o->transform()->SetPosition(s.position);
        o->transform()->SetEulerAngles(s.euler);
        auto* c = o->AddComponent<Camera>();
        c->fieldOfView = s.fov;
        c->orthographic = s.orthographic;
        c->rect = s.rect;
        return c;
    }
};

// Takes the point to viewport and back, then to screen and back, and last checks the ray through
// that screen point.
TEST_P(CameraProjection, RoundTrips) {
    const Row& r = GetParam();
    Camera* cam = Make(r.cam);
    Vector3 vp = cam->WorldToViewportPoint(r.world);
    if (r.knownViewport) ExpectNear(vp, r.viewport, 1e-4f, "viewport");
    ExpectNear(cam->ViewportToWorldPoint(vp), r.world, 1e-3f, "viewport back to world");

    Vector3 sp = cam->WorldToScreenPoint(r.world);
    Rect px = cam->pixelRect();
    // The screen point is the viewport fraction laid over the pixel rect. For the right half view
    // the rect starts at 640 and is 640 wide, so 0.5 lands on 960.
    ExpectNear(sp, {px.x + vp.x * px.width, px.y + vp.y * px.height, vp.z}, 1e-2f, "screen from viewport");
    ExpectNear(cam->ScreenToWorldPoint(sp), r.world, 1e-3f, "screen back to world");

    // Rays start on the near plane, so only points beyond it can lie ahead on the ray.
    if (vp.z > cam->nearClipPlane) {
        Ray ray = cam->ScreenPointToRay(sp);
        Vector3 toPoint = r.world - ray.origin;
        // The distance along the ray to the spot closest to the point. If the ray really passes
        // through the point, GetPoint at that distance returns the point itself.
        float along = Vector3::Dot(toPoint, ray.direction);
        EXPECT_GT(along, 0) << "the ray points at the point";
        ExpectNear(ray.GetPoint(along), r.world, 1e-3f, "the ray passes through the point");
        EXPECT_NEAR(cam->WorldToViewportPoint(ray.origin).z, cam->nearClipPlane, 1e-4f) << "the ray starts on the near plane";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CameraProjection, ::testing::ValuesIn(rows),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so spaces and hyphens are replaced. The cast is needed
                             // because isalnum is undefined for negative char values.
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

TEST(Camera, PixelRectClampsToTheScreenAndFollowsItsSize) {
    World world;
    WorldScope s(world);
    Screen::SetSize(800, 600);
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    // On 800 x 600 this asks for x from 600 to 1000 and y from -300 to 300. Cut to the screen,
    // that leaves 200 x 300 starting at (600, 0).
    cam->rect = Rect(0.75f, -0.5f, 0.5f, 1.0f);
    EXPECT_EQ(cam->pixelRect(), Rect(600, 0, 200, 300));
    EXPECT_FLOAT_EQ(cam->aspect(), 200.0f / 300.0f);
    Screen::SetSize(1600, 1200);
    // The pixel rect is worked out from the current screen size: a quarter of 1600 is 400, without
    // setting the rect again.
    EXPECT_EQ(cam->pixelWidth(), 400);
}

TEST(Camera, MainIsTheEnabledCameraTaggedMainCamera) {
    World world;
    WorldScope s(world);
    EXPECT_EQ(Camera::main(), nullptr);
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    // A camera without the tag is not taken as a fallback.
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* mainObject = GameObject::Create("Main");
    mainObject->tag = "MainCamera";
    auto* main = mainObject->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The disabled camera is left out of the count, so only `other` remains.
    EXPECT_EQ(Camera::allCamerasCount(), 1);
    main->SetEnabled(true);
    // The component is enabled again but its object is inactive, which must rule it out just the
    // same.
    mainObject->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The tag changes long after the camera was added, so it has to be looked at when main() is
    // asked and not remembered from creation.
    other->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), other);
}

}  // namespace
}  // namespace engine
