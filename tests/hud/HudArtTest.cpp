// Code-made pictures: smooth edges where shapes are curved, the exact area they cover, and the
// blocky words' dots filling whole pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/hud/HudArt.h"
#include "engine/render/Texture2D.h"

using engine::Color;

namespace {

const uint8_t* At(const engine::Texture2D& t, int x, int y) {
    return &t.pixels()[(static_cast<size_t>(y) * static_cast<size_t>(t.width()) + static_cast<size_t>(x)) *
                       4];
}

double CoveredArea(const engine::Texture2D& t) {
    double area = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) area += At(t, x, y)[3] / 255.0;
    return area;
}

}  // namespace

TEST(HudArt, CurvedShapesCoverTheirAreaWithSmoothEdges) {
    constexpr double kPi = 3.14159265358979;
    struct Case {
        const char* name;
        engine::Sprite sprite;
        double area;  // in pixels
    };
    // A panel is painted at half size: 300 x 200 with radius 80 is 150 x 100 with radius 40.
    const Case cases[] = {
        {"panel", hudart::Panel(300, 200, 80), 150.0 * 100.0 - (4.0 - kPi) * 40.0 * 40.0},
        {"coin", hudart::Coin(128), kPi * (0.46 * 128) * (0.46 * 128)},
        {"ball icon", hudart::Icon(hudart::IconShape::Ball, Color::white(), Color::white()), kPi * 24 * 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Texture2D& t = *c.sprite.texture;
        int partial = 0;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x) partial += At(t, x, y)[3] > 0 && At(t, x, y)[3] < 255;
        EXPECT_GT(partial, 0) << "edges are smoothed";
        EXPECT_NEAR(CoveredArea(t), c.area, c.area * 0.002);
        EXPECT_EQ(At(t, 0, 0)[3], 0) << "the corner is outside";
        EXPECT_EQ(At(t, t.width() / 2, t.height() / 2)[3], 255) << "the middle is covered";
    }
    // Left and right, top and bottom of a panel are mirror images.
    const engine::Sprite panelSprite = hudart::Panel(300, 200, 80);
    const engine::Texture2D& panel = *panelSprite.texture;
    for (int y = 0; y < panel.height(); ++y)
        for (int x = 0; x < panel.width(); ++x) {
            ASSERT_EQ(At(panel, x, y)[3], At(panel, panel.width() - 1 - x, y)[3]) << x << "," << y;
            ASSERT_EQ(At(panel, x, y)[3], At(panel, x, panel.height() - 1 - y)[3]) << x << "," << y;
        }
}
