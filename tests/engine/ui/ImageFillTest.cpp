// Filled images: how much of the rectangle a fill amount covers, and which part.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/ImageFill.h"

namespace {

using namespace engine;

const Rect kRect(10, 20, 200, 100);

Vector2 At(float u, float v) { return {kRect.x + kRect.width * u, kRect.y + kRect.height * v}; }

struct RadialCase {
    float amount;
    float areaFraction;
};

class RadialTest : public ::testing::TestWithParam<RadialCase> {};

TEST_P(RadialTest, CoversItsShareOfTheRectangle) {
    const auto tris = BuildFill(kRect, FillMethod::Radial360, 0, GetParam().amount, true);
    EXPECT_NEAR(TrianglesArea(tris) / (kRect.width * kRect.height), GetParam().areaFraction, 1e-4f);
}

// A rectangle, not a square: equal angles are not equal areas, except at the halves.
INSTANTIATE_TEST_SUITE_P(Amounts, RadialTest,
                         ::testing::Values(RadialCase{0, 0}, RadialCase{0.5f, 0.5f}, RadialCase{1, 1},
                                           RadialCase{-1, 0}, RadialCase{2, 1}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(ImageFillTest, RadialHalfFromTheBottomClockwiseIsTheLeftHalf) {
    const auto tris = BuildFill(kRect, FillMethod::Radial360, 0, 0.5f, true);
    EXPECT_TRUE(TrianglesContain(tris, At(0.25f, 0.5f)));
    EXPECT_TRUE(TrianglesContain(tris, At(0.05f, 0.95f)));
    EXPECT_FALSE(TrianglesContain(tris, At(0.75f, 0.5f)));
    const auto ccw = BuildFill(kRect, FillMethod::Radial360, 0, 0.5f, false);
    EXPECT_TRUE(TrianglesContain(ccw, At(0.75f, 0.5f)));
    EXPECT_FALSE(TrianglesContain(ccw, At(0.25f, 0.5f)));
}

TEST(ImageFillTest, RadialQuarterFromTheTopClockwiseIsTheUpperRightCorner) {
    const auto tris = BuildFill(kRect, FillMethod::Radial360, 2, 0.25f, true);
    EXPECT_TRUE(TrianglesContain(tris, At(0.9f, 0.9f)));
    EXPECT_FALSE(TrianglesContain(tris, At(0.1f, 0.9f)));
    EXPECT_FALSE(TrianglesContain(tris, At(0.9f, 0.1f)));
}

TEST(ImageFillTest, FullAndEmptyRadial) {
    EXPECT_TRUE(BuildFill(kRect, FillMethod::Radial360, 0, 0, true).empty());
    const auto full = BuildFill(kRect, FillMethod::Radial360, 3, 1, false);
    for (float u : {0.01f, 0.5f, 0.99f})
        for (float v : {0.01f, 0.5f, 0.99f}) EXPECT_TRUE(TrianglesContain(full, At(u, v)));
}

TEST(ImageFillTest, LinearFillsFromTheirOrigin) {
    const auto left = BuildFill(kRect, FillMethod::Horizontal, 0, 0.3f, true);
    EXPECT_NEAR(TrianglesArea(left), 0.3f * kRect.width * kRect.height, 1e-2f);
    EXPECT_TRUE(TrianglesContain(left, At(0.2f, 0.5f)));
    EXPECT_FALSE(TrianglesContain(left, At(0.4f, 0.5f)));
    const auto top = BuildFill(kRect, FillMethod::Vertical, 1, 0.3f, true);
    EXPECT_TRUE(TrianglesContain(top, At(0.5f, 0.8f)));
    EXPECT_FALSE(TrianglesContain(top, At(0.5f, 0.6f)));
    // Texture coordinates follow the covered part, so the picture is cut rather than squeezed.
    for (const auto& t : left)
        for (const auto& v : t.v) EXPECT_LE(v.uv.x, 0.3f + 1e-5f);
}

TEST(ImageFillTest, ImageOverItsMaximumShowsFull) {
    Image img;
    img.type = ImageType::Filled;
    img.fillMethod = FillMethod::Horizontal;
    img.SetFillAmount(1.5f);  // a fuel gauge over its nominal maximum
    EXPECT_FLOAT_EQ(img.fillAmount, 1.0f);
    EXPECT_NEAR(TrianglesArea(img.Geometry(kRect)), kRect.width * kRect.height, 1e-2f);
}

TEST(ImageFillTest, PreserveAspectFitsThePictureCentred) {
    Image img;
    EXPECT_EQ(img.DrawRect(kRect, {64, 64}), kRect);  // off: the picture stretches
    img.preserveAspect = true;
    struct Case {
        Vector2 sprite;
        Rect drawn;
    };
    const Case cases[] = {
        {{64, 64}, Rect(60, 20, 100, 100)},     // square in a wide rectangle: full height, centred
        {{400, 50}, Rect(10, 57.5f, 200, 25)},  // wider than the rectangle: full width
        {{256, 128}, kRect},                    // the same shape fills it
        {{0, 0}, kRect},                        // unknown size: as the rectangle
    };
    for (const Case& c : cases) {
        const Rect r = img.DrawRect(kRect, c.sprite);
        EXPECT_NEAR(r.x, c.drawn.x, 1e-3f);
        EXPECT_NEAR(r.y, c.drawn.y, 1e-3f);
        EXPECT_NEAR(r.width, c.drawn.width, 1e-3f);
        EXPECT_NEAR(r.height, c.drawn.height, 1e-3f);
    }
}

}  // namespace
