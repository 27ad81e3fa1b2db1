// Pictures painted from shapes: each kind covers its exact area with smooth edges, later layers
// cover earlier ones, and the shortcut for pixels wholly inside a shape paints the same bytes as
// testing every sample.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/ShapeRaster.h"

using namespace engine;
using namespace engine::raster;

namespace {

constexpr int kSize = 128;
constexpr double kPi = 3.14159265358979;

const uint8_t* At(const std::vector<uint8_t>& rgba, int x, int y) {
    return &rgba[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
}

// In pixels.
double CoveredArea(const std::vector<uint8_t>& rgba) {
    double area = 0;
    for (size_t i = 3; i < rgba.size(); i += 4) area += rgba[i] / 255.0;
    return area;
}

bool LeftHalf(float x, float) {
    return x < 0.5f;
}
bool SameAsCircle(float x, float y) {
    return (x - 0.5f) * (x - 0.5f) + (y - 0.5f) * (y - 0.5f) <= 0.4f * 0.4f;
}

}  // namespace

TEST(ShapeRaster, EachKindCoversItsArea) {
    const double s = kSize;
    struct Case {
        const char* name;
        Shape shape;
        double area;  // in pixels
    };
    const Case cases[] = {
        {"circle", Circle(0.5f, 0.5f, 0.4f), kPi * 0.4 * 0.4 * s * s},
        {"ring", Ring(0.5f, 0.5f, 0.4f, 0.3f), kPi * (0.4 * 0.4 - 0.3 * 0.3) * s * s},
        {"box", Box(0.25f, 0.25f, 0.75f, 0.5f), 0.5 * 0.25 * s * s},
        {"stroke", Stroke({0.25f, 0.5f}, {0.75f, 0.5f}, 0.125f), (0.5 * 0.25 + kPi * 0.125 * 0.125) * s * s},
        {"polygon", Polygon({{0.1f, 0.1f}, {0.9f, 0.1f}, {0.5f, 0.9f}}), 0.5 * 0.8 * 0.8 * s * s},
        {"round box", RoundBox(kSize, kSize, 20.0f), s * s - (4.0 - kPi) * 20.0 * 20.0},
        {"custom", Custom(LeftHalf), 0.5 * s * s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> rgba = Rasterise(kSize, kSize, {{c.shape, Color::white()}});
        ASSERT_EQ(rgba.size(), static_cast<size_t>(kSize * kSize * 4));
        EXPECT_NEAR(CoveredArea(rgba), c.area, c.area * 0.002);
    }
    // Curved edges are smoothed; edges on pixel borders are not.
    int partial = 0;
    const std::vector<uint8_t> circle = Rasterise(kSize, kSize, {{Circle(0.5f, 0.5f, 0.4f), Color::white()}});
    for (size_t i = 3; i < circle.size(); i += 4) partial += circle[i] > 0 && circle[i] < 255;
    EXPECT_GT(partial, 0);
    const std::vector<uint8_t> box =
        Rasterise(kSize, kSize, {{Box(0.25f, 0.25f, 0.75f, 0.5f), Color::white()}});
    for (size_t i = 3; i < box.size(); i += 4) ASSERT_TRUE(box[i] == 0 || box[i] == 255) << i / 4;
}

TEST(ShapeRaster, LaterLayersCoverEarlierOnesAndClearCutsAHole) {
    const Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
    const std::vector<uint8_t> rgba = Rasterise(
        kSize, kSize,
        {{Box(0, 0, 1, 1), red}, {Box(0.5f, 0, 1, 1), blue}, {Circle(0.75f, 0.5f, 0.1f), Color::clear()}});
    EXPECT_EQ(At(rgba, 10, 64)[0], 255);  // red on the left
    EXPECT_EQ(At(rgba, 10, 64)[2], 0);
    EXPECT_EQ(At(rgba, 80, 10)[2], 255);  // blue on the right
    EXPECT_EQ(At(rgba, 80, 10)[0], 0);
    EXPECT_EQ(At(rgba, 96, 64)[3], 0);  // the hole
    // A pixel on the hole's edge is partly covered, and keeps blue's own colour.
    int edges = 0;
    for (int x = 80; x < 112; ++x) {
        const uint8_t* p = At(rgba, x, 64);
        if (p[3] == 0 || p[3] == 255) continue;
        ++edges;
        EXPECT_EQ(p[2], 255);
        EXPECT_EQ(p[0], 0);
    }
    EXPECT_EQ(edges, 2);
}

TEST(ShapeRaster, PixelsWhollyInsideAreThoseSampleBySample) {
    // A Custom shape is tested sample by sample everywhere; the circle takes the shortcut inside.
    const Color gold(0.85f, 0.6f, 0.08f, 0.7f);
    EXPECT_EQ(Rasterise(kSize, kSize, {{Circle(0.5f, 0.5f, 0.4f), gold}}),
              Rasterise(kSize, kSize, {{Custom(SameAsCircle), gold}}));
}
