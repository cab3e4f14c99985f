// Real drawing under a virtual X server with Mesa's software renderer: known boxes must
// show up in the screenshot where the camera projects them, in their colours.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/device/Screen.h"
#include "engine/platform/device/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "support/XvfbRun.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Opens a real window with a world drawing into it, renders single frames into memory and reads
// the pixels where known world points should appear. A test opens the scene, enters its own
// WorldScope, creates a camera and stores it here, places its boxes, and then alternates Frame
// with PixelAt. The camera must be stored before PixelAt is used, because the projection goes
// through it. Changes to materials, renderers or settings show up in the next Frame, so one scene
// can compare several states.
struct Scene {
    std::unique_ptr<Window> window;
    std::unique_ptr<World> world;
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;

    // The world's renderer frees GL objects, so it goes before the window's context.
    ~Scene() { world.reset(); }

    // The window comes first because the render system is handed a raw pointer to it. On failure
    // the reason is left in error and the result is false; the comma expression below does both in
    // one statement. The WorldScope here ends on return, so the caller needs one of its own before
    // creating objects.
    bool Open(std::string& error, const std::string& assets = {}) {
        window = Window::Open({"render test", 640, 360, false, false}, error);
        if (!window) return false;
        world = std::make_unique<World>(WorldOptions{assets});
        WorldScope s(*world);
        render = &world->AddSystem<RenderSystem>(window.get());
        if (!render->ready()) return error = render->error(), false;
        return true;
    }
    MeshRenderer* Box(Vector3 at, Color c, bool lit = true, PrimitiveType shape = PrimitiveType::Cube) {
        auto* r = GameObject::Create("Box")->AddComponent<MeshRenderer>();
        r->transform()->SetPosition(at);
        r->primitive = shape;
        r->material.color = c;
        r->material.lit = lit;
        return r;
    }
    Image Frame() {
        Image img;
        // The renderer keeps the address of this local picture, so the step that draws and fills
        // it has to run before the function returns.
        render->CaptureNextFrame(&img);
        world->Step(1.0f / 60);
        return img;
    }
    // The picture's pixel where the camera sees a world point.
    const std::uint8_t* PixelAt(const Image& img, Vector3 world) const {
        Vector3 s = camera->WorldToScreenPoint(world);
        // Screen y counts up from the bottom while picture rows count down from the top: in a
        // picture 360 high, screen y 0 is row 359. The clamp below turns a point outside the view
        // into an edge pixel instead of a read beyond the buffer.
        int x = static_cast<int>(s.x), y = img.height - 1 - static_cast<int>(s.y);
        return img.At(std::clamp(x, 0, img.width - 1), std::clamp(y, 0, img.height - 1));
    }
};

std::string Rgb(const std::uint8_t* p) {
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
}

TEST(XvfbScene, DrawsKnownColouredBoxesWhereTheCameraProjectsThem) {
    RUN_UNDER_XVFB();
    Scene scene;
    std::string error;
    ASSERT_TRUE(scene.Open(error)) << error;
    WorldScope s(*scene.world);
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_NE(SystemInfo::graphicsDeviceName(), SystemInfo::headlessGraphicsDeviceName);

    GameObject* camObject = GameObject::Create("Camera");
    camObject->tag = "MainCamera";
    camObject->transform()->SetPosition({0, 0, -10});
    scene.camera = camObject->AddComponent<Camera>();
    scene.camera->clearFlags = CameraClearFlags::SolidColor;
    scene.camera->backgroundColor = Color(0.2f, 0.2f, 0.2f);
    // All bits set but bit 8, so every layer except 8 is drawn.
    scene.camera->cullingMask = ~(1 << 8);
    auto* light = GameObject::Create("Sun")->AddComponent<Light>();
    light->transform()->SetEulerAngles({30, 20, 0});
    RenderSettings::Get().ambientLight = Color(0.3f, 0.3f, 0.3f);

    scene.Box({-3, 0, 0}, Color::red());
    scene.Box({0, 0, 0}, Color::green(), true, PrimitiveType::Sphere);
    scene.Box({3, 0, 0}, Color::blue(), true, PrimitiveType::Cylinder);
    scene.Box({0, 2.5f, 0}, Color::white(), false);
    MeshRenderer* hidden = scene.Box({0, -2.5f, 0}, Color::yellow(), false);
    hidden->gameObject()->SetLayer(8);  // the camera does not see layer 8

    fs::path shot = fs::temp_directory_path() / ("boxes-" + std::to_string(getpid()) + ".png");
    // Asked for before the one step that Frame runs, so the file and the captured picture come
    // from the same frame and can be compared byte for byte below.
    scene.render->RequestScreenshot(shot.string());
    Image img = scene.Frame();
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 360);

    struct Expect { const char* what; Vector3 at; int channel; };  // channel that must dominate
    // The points lie on the surfaces nearest the camera, half a unit in front of the centres at z
    // 0, so the perspective projection lands on what is actually drawn.
    for (const Expect& e : {Expect{"red box", {-3, 0, -0.5f}, 0}, Expect{"green sphere", {0, 0, -0.5f}, 1},
                            Expect{"blue cylinder", {3, 0, -0.5f}, 2}}) {
        const std::uint8_t* p = scene.PixelAt(img, e.at);
        for (int c = 0; c < 3; ++c)
            if (c != e.channel) {
                // Lighting may dim the colour, so only dominance is asked for: with another
                // channel at 40, the main one must be above 110.
                EXPECT_GT(p[e.channel], p[c] * 2 + 30) << e.what << " " << Rgb(p);
            }
    }
    const std::uint8_t* white = scene.PixelAt(img, {0, 2.5f, -0.5f});
    EXPECT_TRUE(white[0] == 255 && white[1] == 255 && white[2] == 255) << "unlit white " << Rgb(white);
    const std::uint8_t* masked = scene.PixelAt(img, {0, -2.5f, -0.5f});
    // The background's 0.2 is 51 of 255.
    EXPECT_NEAR(masked[0], 51, 2) << "a culled layer shows the background " << Rgb(masked);
    EXPECT_NEAR(masked[2], 51, 2);
    EXPECT_FALSE(hidden->isVisible());

    Image fromFile;
    ASSERT_TRUE(PngFile::Read(shot.string(), fromFile, error)) << error;
    fs::remove(shot);
    EXPECT_EQ(fromFile.rgba, img.rgba) << "the PNG holds the frame";
    EXPECT_EQ(scene.render->screenshotsWritten(), 1);
}

TEST(XvfbScene, ShadowsFallOnReceiversOnly) {
    RUN_UNDER_XVFB();
    Scene scene;
    std::string error;
    ASSERT_TRUE(scene.Open(error)) << error;
    WorldScope s(*scene.world);
    GameObject* camObject = GameObject::Create("Camera");
    camObject->tag = "MainCamera";
    camObject->transform()->SetPosition({0, 8, -8});
    camObject->transform()->SetEulerAngles({45, 0, 0});
    scene.camera = camObject->AddComponent<Camera>();
    auto* light = GameObject::Create("Sun")->AddComponent<Light>();
    light->transform()->SetEulerAngles({90, 0, 0});  // straight down
    light->shadows = LightShadows::Hard;

    MeshRenderer* floor = scene.Box({0, 0, 0}, Color::white(), true, PrimitiveType::Plane);
    MeshRenderer* caster = scene.Box({0, 1.5f, 0}, Color::red());
    caster->transform()->SetLocalScale({2, 0.2f, 2});

    Image img = scene.Frame();
    // The light falls straight down, so the caster, two units wide, shades the floor from -1 to 1
    // in x and z. This point is inside that square, yet the slanted view reaches it past the
    // caster's near edge; the one at x 3 is well outside.
    const std::uint8_t* shade = scene.PixelAt(img, {0, 0, -0.6f});
    const std::uint8_t* sun = scene.PixelAt(img, {3, 0, -0.6f});
    EXPECT_LT(shade[0] + 40, sun[0]) << "under the box " << Rgb(shade) << " in the sun " << Rgb(sun);

    floor->receiveShadows = false;
    img = scene.Frame();
    shade = scene.PixelAt(img, {0, 0, -0.6f});
    sun = scene.PixelAt(img, {3, 0, -0.6f});
    EXPECT_NEAR(shade[0], sun[0], 3) << "no shadow on a non-receiver";

    // Switched back on before the caster's flag goes off; otherwise the floor alone would explain
    // a missing shadow and the last check would prove nothing.
    floor->receiveShadows = true;
    caster->SetCastShadows(false);
    img = scene.Frame();
    shade = scene.PixelAt(img, {0, 0, -0.6f});
    sun = scene.PixelAt(img, {3, 0, -0.6f});
    EXPECT_NEAR(shade[0], sun[0], 3) << "no shadow from a non-caster";
}

TEST(XvfbScene, SkyGradesToTheHorizonAndFogFadesFarSurfacesIntoIt) {
    RUN_UNDER_XVFB();
    Scene scene;
    std::string error;
    ASSERT_TRUE(scene.Open(error)) << error;
    WorldScope s(*scene.world);
    GameObject* camObject = GameObject::Create("Camera");
    camObject->tag = "MainCamera";
    camObject->transform()->SetPosition({0, 1, 0});
    camObject->transform()->SetEulerAngles({-20, 0, 0});  // a little up: sky from the horizon to high
    scene.camera = camObject->AddComponent<Camera>();
    scene.camera->farClipPlane = 500;
    GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({50, 0, 0});  // behind us
    // A reference, not a copy: what is written through it, here and after the first frame, reaches
    // the renderer.
    RenderSettings& rs = RenderSettings::Get();
    rs.skyColor = Color(0.1f, 0.2f, 0.8f);
    rs.horizonColor = Color(0.9f, 0.8f, 0.6f);
    rs.fogDensity = 0.02f;
    // Two red boxes seen side by side, one near and one far beyond the fog's reach.
    scene.Box({-0.6f, 1, 4}, Color::red())->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    // Density times distance is 0.02 * 200 = 4 here against 0.08 for the near box. The box spans x
    // from -0.5 to 24.5 at that depth, so on screen it stays clear of the near one on the left.
    scene.Box({12, 1 + 1.2f * 10, 200}, Color::red())->transform()->SetLocalScale({25, 25, 1});
    Image img = scene.Frame();
    const std::uint8_t* high = img.At(320, 5);
    const std::uint8_t* low = img.At(20, 300);
    EXPECT_GT(high[2], high[0] + 60) << "overhead the sky colour " << Rgb(high);
    EXPECT_GT(low[0], high[0] + 60) << "towards the horizon its colour " << Rgb(low) << " over " << Rgb(high);
    const std::uint8_t* near = scene.PixelAt(img, {-0.6f, 1, 3.7f});
    const std::uint8_t* far = scene.PixelAt(img, {12, 13, 199});
    EXPECT_GT(near[0], near[1] + 80) << "the near box keeps its red " << Rgb(near);
    // The horizon colour in bytes: 0.9 * 255 is about 230 for red and 0.8 * 255 is 204 for green.
    EXPECT_NEAR(far[0], 230, 6) << "the far box is lost in the fog, the horizon colour " << Rgb(far);
    EXPECT_NEAR(far[1], 204, 6) << Rgb(far);

    // Off on a weak device: the far box is red again.
    rs.shadowsAndFog = false;
    img = scene.Frame();
    far = scene.PixelAt(img, {12, 13, 199});
    EXPECT_GT(far[0], far[1] + 80) << "no fog " << Rgb(far);
    rs.shadowsAndFog = true;
}

TEST(XvfbScene, TexturesTileAndScrollByOffsetAndScale) {
    RUN_UNDER_XVFB();
    // The process id keeps test processes running at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("tex-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Quadrants: top-left red, top-right blue, bottom-left green, bottom-right white.
    Image tex;
    tex.width = tex.height = 64;
    tex.rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = &tex.rgba[(y * 64 + x) * 4];
            bool top = y < 32, left = x < 32;
            const std::uint8_t c[4][3] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 255, 255}};
            // Row 0 is the top of the picture. The bottom half adds 2 and the right half adds 1,
            // so bottom-left is entry 2, green.
            const std::uint8_t* q = c[(top ? 0 : 2) + (left ? 0 : 1)];
            p[0] = q[0], p[1] = q[1], p[2] = q[2], p[3] = 255;
        }
    std::string error;
    ASSERT_TRUE(PngFile::Write((dir / "quadrants.png").string(), tex, error)) << error;

    Scene scene;
    // The directory becomes the world's asset root, which lets the material name the picture by
    // file name alone.
    ASSERT_TRUE(scene.Open(error, dir.string())) << error;
    WorldScope s(*scene.world);
    GameObject* camObject = GameObject::Create("Camera");
    camObject->transform()->SetPosition({0, 0, -10});
    scene.camera = camObject->AddComponent<Camera>();
    MeshRenderer* quad = scene.Box({0, 0, 0}, Color::white(), false, PrimitiveType::Quad);
    // The quad now reaches from -3 to 3, so the points at 1.5 either way are the middles of its
    // quarters, far from the blended edges between colours.
    quad->transform()->SetLocalScale({6, 6, 1});
    quad->material.mainTexture = AssetRef{"quadrants.png"};

    struct Row { Vector2 offset, scale; const char* topLeft; const char* topRight; const char* bottomLeft; };
    // A point's texture coordinate is its place on the quad times the scale plus the offset,
    // wrapped at 1, with v counted from the bottom. With offset 0.5 in x, the top-left sample
    // moves from u 0.25 to 0.75, blue, and the top-right from 0.75 to 1.25, which wraps to 0.25,
    // red. With scale 0.5 both top samples, at 0.125 and 0.375, stay in the red half.
    const Row rows[] = {
        {{0, 0}, {1, 1}, "red", "blue", "green"},
        {{0.5f, 0}, {1, 1}, "blue", "red", "white"},
        {{0, 0.5f}, {1, 1}, "green", "white", "red"},
        {{0, 0}, {0.5f, 1}, "red", "red", "green"},
    };
    auto name = [](const std::uint8_t* p) -> std::string {
        bool r = p[0] > 200, g = p[1] > 200, b = p[2] > 200;
        if (r && g && b) return "white";
        if (r && !g && !b) return "red";
        if (!r && g && !b) return "green";
        if (!r && !g && b) return "blue";
        // A blend or an unexpected shade has no name, so the failure message shows its numbers
        // instead.
        return Rgb(p);
    };
    for (const Row& r : rows) {
        quad->material.mainTextureOffset = r.offset;
        quad->material.mainTextureScale = r.scale;
        Image img = scene.Frame();
        std::string where = "offset " + std::to_string(r.offset.x) + "," + std::to_string(r.offset.y) + " scale " +
                            std::to_string(r.scale.x);
        EXPECT_EQ(name(scene.PixelAt(img, {-1.5f, 1.5f, 0})), r.topLeft) << where;
        EXPECT_EQ(name(scene.PixelAt(img, {1.5f, 1.5f, 0})), r.topRight) << where;
        EXPECT_EQ(name(scene.PixelAt(img, {-1.5f, -1.5f, 0})), r.bottomLeft) << where;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
