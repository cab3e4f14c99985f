// A canvas drawn for real under a virtual X server, checked by its pixels: the button, an
// English and a Russian label, a radial image and an input field.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/draw/UiImGuiRenderer.h"

namespace {

using namespace engine;

// Renders one canvas into a hidden-display OpenGL window and judges the result from the pixels
// read back. The fixture opens the window and context, or skips the test where there is none. The
// test builds the widgets, renders once, copies the frame into a pixel buffer and then samples it
// inside each widget's screen rectangle. Flat areas are compared by colour, while text is checked
// by counting bright or dark pixels, so the checks don't depend on exact glyph shapes. Screen,
// viewport and buffer all share the size below, which lets widget coordinates index pixels
// directly.
constexpr int W = 1280, H = 720;

struct Pixels {
    // Allocated at full size up front because glReadPixels writes straight into it: four bytes for
    // each pixel.
    std::vector<unsigned char> rgba = std::vector<unsigned char>(W * H * 4);
    Color At(float x, float y) const {  // bottom-left origin, like the canvas and GL
        // Points off the screen take the nearest edge pixel instead of reading outside the buffer.
        const int ix = std::clamp(static_cast<int>(x), 0, W - 1), iy = std::clamp(static_cast<int>(y), 0, H - 1);
        // Rows follow each other without gaps: (20, 20) starts at byte (20 * 1280 + 20) * 4 =
        // 102480.
        const unsigned char* p = &rgba[(iy * W + ix) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
    // Pixels of a rectangle brighter (or darker) than a threshold.
    std::vector<bool> Ink(const Rect& r, bool bright, float threshold = 0.5f) const {
        std::vector<bool> out;
        // Goes row by row from the bottom, leaving out the far edges, so equal-sized rectangles at
        // whole positions give masks that can be compared entry by entry.
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
                const Color c = At(static_cast<float>(x), static_cast<float>(y));
                // A plain mean of the three channels, not a perceived brightness; thresholds are
                // chosen against this mean.
                const float l = (c.r + c.g + c.b) / 3;
                out.push_back(bright ? l > threshold : l < threshold);
            }
        return out;
    }
};

int Count(const std::vector<bool>& v) { return static_cast<int>(std::count(v.begin(), v.end(), true)); }

// Each channel must be within the tolerance on its own, about 20 steps of 255 by default. Alpha is
// not compared.
bool Near(Color a, Color b, float tol = 0.08f) {
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}

// Anchors and pivot keep their defaults; a caller that wants another placement, like the
// background, changes them afterwards.
RectTransform* Element(const char* name, Component* parent, Vector2 pos, Vector2 size) {
    auto* rt = GameObject::Create(name, parent->transform())->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

Text* Label(const char* name, Component* parent, Vector2 pos, Vector2 size, const std::string& s, int fontSize, Color c) {
    Text* t = Element(name, parent, pos, size)->gameObject()->AddComponent<Text>();
    t->text = s;
    t->fontSize = fontSize;
    t->color = c;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
}

class ScreenshotTest : public ::testing::Test {
protected:
    // A skip here also skips the test body, but TearDown still runs, so the handles start as null
    // and are filled only as far as setup got.
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display (run under xvfb-run)";
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
        // The attributes apply to windows and contexts created later, so they must be set before
        // both calls below.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window_ = SDL_CreateWindow("ui screenshot", 0, 0, W, H, SDL_WINDOW_OPENGL);
        if (!window_) GTEST_SKIP() << "no window: " << SDL_GetError();
        gl_ = SDL_GL_CreateContext(window_);
        if (!gl_) GTEST_SKIP() << "no OpenGL 3.3 context: " << SDL_GetError();
        SDL_GL_MakeCurrent(window_, gl_);
    }
    void TearDown() override {
        // The context goes before the window it was made for, and either may be null after a skip.
        if (gl_) SDL_GL_DeleteContext(gl_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
};

TEST_F(ScreenshotTest, CanvasDrawsLatinAndCyrillicTextAButtonARadialImageAndAnInputField) {
    World world;
    WorldScope scope(world);
    UiEventSystem& events = UiEventSystem::Of(world);
    events.SetScreenSize({W, H});

    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    Canvas* canvas = root->AddComponent<Canvas>();
    Image* bg = Element("Background", canvas, {}, {})->gameObject()->AddComponent<Image>();
    bg->GetComponent<RectTransform>()->Stretch();
    bg->color = {0.1f, 0.1f, 0.12f, 1};

    Image* buttonImage = Element("Button", canvas, {-400, 200}, {240, 80})->gameObject()->AddComponent<Image>();
    buttonImage->color = {0.2f, 0.4f, 0.9f, 1};
    buttonImage->gameObject()->AddComponent<Button>();
    Label("Label", buttonImage, {}, {240, 80}, "Play", 36, Color::white());

    Text* english = Label("English", canvas, {100, 200}, {500, 70}, "Hello world", 44, Color::white());
    Text* russian = Label("Russian", canvas, {100, 100}, {500, 70}, "Привет, мир", 44, Color::white());

    Image* radial = Element("Radial", canvas, {-400, -60}, {160, 160})->gameObject()->AddComponent<Image>();
    radial->color = {1, 0.6f, 0, 1};
    radial->type = ImageType::Filled;
    radial->fillMethod = FillMethod::Radial360;
    radial->fillAmount = 0.5f;

    Image* fieldBg = Element("Field", canvas, {100, -60}, {400, 64})->gameObject()->AddComponent<Image>();
    auto* field = fieldBg->gameObject()->AddComponent<InputField>();
    // Black text on an image whose colour is left alone, which the checks below expect to be
    // white; the text is then found as dark pixels.
    Text* fieldText = Label("Text", fieldBg, {}, {380, 64}, "", 32, Color::black());
    field->textComponent = fieldText;
    field->SetText("Игрок 42");

    // Single glyphs side by side: drawn glyphs differ from each other and from the fallback mark.
    const char* glyphs[] = {"Ж", "Д", "Я", "Ш", "?"};
    Text* glyphText[5];
    for (int i = 0; i < 5; ++i)
        glyphText[i] = Label("Glyph", canvas, {200.0f + i * 90, -240}, {80, 80}, glyphs[i], 60, Color::white());

    UiImGuiRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Init(std::getenv("GAME_ASSETS") ? std::getenv("GAME_ASSETS") : "", error)) << error;
    // FindGlyphNoFallback gives null for a glyph the font lacks, where the ordinary lookup would
    // return the fallback mark and hide the gap.
    for (ImWchar c : {0x041F, 0x0440, 0x0438, 0x0432, 0x0435, 0x0442, 0x0416, 0x0418, 0x0433})
        EXPECT_NE(renderer.fonts().Get("DejaVuSans", false)->FindGlyphNoFallback(c), nullptr) << std::hex << c;

    glViewport(0, 0, W, H);
    glClearColor(0, 0, 0, 1);
    // Starts from black, so anything the canvas fails to cover differs from the background colour
    // checked at (20, 20).
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.Render(world, {W, H}, 0.0f);
    glFinish();
    Pixels px;
    // Rows are packed without padding, which is the layout that At computes its offsets from.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads the back buffer, which still holds the frame because the test never swaps.
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, px.rgba.data());
    // Needs the context to be current still, so it happens here and not after TearDown has deleted
    // it.
    renderer.Shutdown();

    // A copy to look at: rows flipped back to top-first for the PNG.
    {
        // GL gives the bottom row first and PNG wants the top one first, so output row 0 is copied
        // from row 719. The checks keep using the unflipped buffer.
        std::vector<unsigned char> flipped(px.rgba.size());
        for (int y = 0; y < H; ++y)
            std::copy_n(&px.rgba[(H - 1 - y) * W * 4], W * 4, &flipped[y * W * 4]);
        const auto path = std::filesystem::temp_directory_path() / "ui_screenshot.png";
        stbi_write_png(path.c_str(), W, H, 4, flipped.data(), W * 4);
        std::printf("screenshot: %s\n", path.c_str());
    }

    // Screen rectangles count from the bottom left like Pixels::At, so they need no conversion.
    auto rectOf = [](Component* c) { return c->GetComponent<RectTransform>()->screenRect(); };
    const Rect b = rectOf(buttonImage);
    // Eight pixels in from the corner is inside the button but away from its centred label.
    EXPECT_TRUE(Near(px.At(b.x + 8, b.y + 8), {0.2f, 0.4f, 0.9f, 1})) << "button colour";
    // The button's own colour averages (0.2 + 0.4 + 0.9) / 3 = 0.5, so the default threshold sits
    // right on it; 0.85 counts only the white label.
    EXPECT_GT(Count(px.Ink(b, true, 0.85f)), 150) << "button label";
    EXPECT_GT(Count(px.Ink(rectOf(english), true)), 400) << "English text";
    EXPECT_GT(Count(px.Ink(rectOf(russian), true)), 400) << "Russian text";
    EXPECT_TRUE(Near(px.At(20, 20), {0.1f, 0.1f, 0.12f, 1})) << "background";

    const Rect r = rectOf(radial);
    // Half of a full circle fills one side only: a quarter of the way across must be orange, and
    // three quarters across must show the background.
    EXPECT_TRUE(Near(px.At(r.x + r.width * 0.25f, r.center().y), {1, 0.6f, 0, 1})) << "filled half";
    EXPECT_TRUE(Near(px.At(r.x + r.width * 0.75f, r.center().y), {0.1f, 0.1f, 0.12f, 1})) << "empty half";

    const Rect f = rectOf(fieldBg);
    EXPECT_TRUE(Near(px.At(f.x + 4, f.y + 4), Color::white())) << "field background";
    EXPECT_GT(Count(px.Ink(f, false, 0.4f)), 200) << "field text";

    std::vector<std::vector<bool>> masks;
    // The glyph labels are all 80 by 80 and 90 apart, so their masks line up and none takes in ink
    // from a neighbour.
    for (Text* t : glyphText) masks.push_back(px.Ink(rectOf(t), true));
    for (std::size_t i = 0; i < masks.size(); ++i) {
        EXPECT_GT(Count(masks[i]), 80) << glyphs[i];
        // Compares each pair once. Had the font drawn the same mark for missing letters, their
        // masks would match and the difference would stay near 0; the "?" is included to catch
        // letters replaced by it.
        for (std::size_t j = i + 1; j < masks.size(); ++j) {
            int diff = 0;
            for (std::size_t k = 0; k < masks[i].size(); ++k) diff += masks[i][k] != masks[j][k];
            EXPECT_GT(diff, 60) << glyphs[i] << " and " << glyphs[j] << " look the same (missing glyphs?)";
        }
    }
}

}  // namespace
