#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/CanvasScaler.h"
#include "tests/ui/UIFixture.h"

namespace engine::test {
namespace {

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// The same layout at the reference size and on a smaller, wider screen: the canvas keeps the
// reference width (match width), a bottom-anchored bar stays at the bottom and a stretched panel
// follows the canvas.
TEST(RectTransformTest, AnchorsAndScalerAtTwoScreenSizes) {
    struct Case {
        int width, height;
        float scale;
        Vector2 canvasSize;
    };
    for (const Case& c : {Case{1080, 1920, 1.0f, {1080, 1920}}, Case{540, 1170, 0.5f, {1080, 2340}}}) {
        UIFixture ui(c.width, c.height);
        RectTransform* bar = ui.Element("Bar", {0, 100}, {400, 120});
        bar->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        bar->SetAnchoredPosition({0, 100});
        RectTransform* panel = ui.Element("Panel", {}, {});
        panel->SetAnchors({0, 0.5f}, {1, 1});
        panel->SetOffsetMin({20, 0});
        panel->SetOffsetMax({-20, -50});
        ui.Frame();

        EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), c.scale);
        ExpectNear(ui.canvasRect()->rect().size(), c.canvasSize);
        // Bar: centred horizontally, its centre 100 canvas units above the bottom edge.
        ExpectNear(bar->screenCenter(), Vector2(c.width * 0.5f, 100.0f * c.scale));
        const auto corners = bar->GetWorldCorners();
        EXPECT_NEAR(corners[0].x, c.width * 0.5f - 200.0f * c.scale, 1e-2f);
        EXPECT_NEAR(corners[2].y, 160.0f * c.scale, 1e-2f);
        // Panel: the upper half less its margins.
        ExpectNear(panel->rect().size(), Vector2(c.canvasSize.x - 40.0f, c.canvasSize.y * 0.5f - 50.0f));
        const auto pc = panel->GetWorldCorners();
        EXPECT_NEAR(pc[1].y, (c.canvasSize.y - 50.0f) * c.scale, 1e-2f);
        EXPECT_NEAR(pc[1].x, 20.0f * c.scale, 1e-2f);
    }
}

TEST(RectTransformTest, MatchHeightAndBlend) {
    CanvasScaler s;
    s.SetMatchWidthOrHeight(1.0f);
    EXPECT_FLOAT_EQ(s.ScaleFor(540, 1170), 1170.0f / 1920.0f);
    s.SetMatchWidthOrHeight(0.5f);
    EXPECT_NEAR(s.ScaleFor(2160, 1920), std::sqrt(2.0f), 1e-5f);
}

// Moving the transform from outside (a tween of localPosition) moves anchoredPosition with it, and a
// parent that grows keeps its children's anchored positions.
TEST(RectTransformTest, LocalPositionAndAnchoredPositionStayInStep) {
    UIFixture ui;
    RectTransform* parent = ui.Element("Parent", {}, {200, 200});
    RectTransform* child = ui.Element("Child", {}, {20, 20}, parent);
    child->SetAnchors({1, 1}, {1, 1});
    child->SetAnchoredPosition({-10, -10});
    ExpectNear(Vector2(child->localPosition()), Vector2(90, 90));

    child->SetLocalPosition({50, 60, 0});
    ExpectNear(child->anchoredPosition(), Vector2(-50, -40));

    parent->SetSizeDelta({400, 400});
    ExpectNear(child->anchoredPosition(), Vector2(-50, -40));
    ExpectNear(Vector2(child->localPosition()), Vector2(150, 160));
}

// Rectangles are cached: every input of one (a resized ancestor two levels up, a new parent, a new
// element that no setter placed yet) reaches the elements below by the next frame at the latest.
TEST(RectTransformTest, CachedRectanglesFollowEveryInput) {
    UIFixture ui;
    RectTransform* outer = ui.Element("Outer", {}, {200, 200});
    RectTransform* middle = ui.Element("Middle", {}, {}, outer);
    middle->Stretch();
    RectTransform* inner = ui.Element("Inner", {}, {}, middle);
    inner->SetAnchors({0, 0}, {1, 0.5f});
    inner->SetSizeDelta({});
    ExpectNear(inner->rect().size(), Vector2(200, 100));

    outer->SetSizeDelta({400, 300});
    ExpectNear(inner->rect().size(), Vector2(400, 150));
    ExpectNear(Vector2(inner->localPosition()), Vector2(0, -75));

    RectTransform* other = ui.Element("Other", {300, 0}, {100, 40});
    middle->transform()->SetParent(other, false);
    ExpectNear(inner->rect().size(), Vector2(100, 20));
    ui.Frame();
    ExpectNear(Vector2(inner->localPosition()), Vector2(0, -10));
    ExpectNear(inner->screenCenter(), Vector2(540 + 300, 960 - 10));

    // Made without a setter: the next frame hangs it on its anchors (the top-right corner here).
    GameObject* bare = ui.world.CreateGameObject<RectTransform>("Bare", other);
    GetRectTransform(bare)->SetSizeDelta({10, 10});
    GameObject* unplaced = ui.world.CreateGameObject<RectTransform>("Unplaced", GetRectTransform(bare));
    ui.Frame();
    ExpectNear(Vector2(unplaced->transform()->position()), Vector2(540 + 300, 960));

    // A move from outside is kept, and the next frame takes it as the anchored position.
    inner->SetLocalPosition({5, 6, 0});
    ui.Frame();
    ExpectNear(Vector2(inner->localPosition()), Vector2(5, 6));
    ExpectNear(inner->anchoredPosition(), Vector2(5, 16));
}

// Scale and rotation turn the rectangle about its pivot, for drawing and for taps alike.
TEST(RectTransformTest, RotatedAndScaledElementCornersAndHits) {
    UIFixture ui;
    RectTransform* bar = ui.Element("Bar", {}, {400, 100});
    bar->SetLocalEulerAngles({0, 0, 90});
    bar->SetLocalScale({0.5f, 1, 1});
    // Now 100 wide and 200 tall on screen, centred on the screen's centre.
    EXPECT_TRUE(bar->ContainsScreenPoint({540, 960 + 90}));
    EXPECT_FALSE(bar->ContainsScreenPoint({540 + 90, 960}));
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vector3& c : bar->GetWorldCorners()) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    EXPECT_NEAR(maxX - minX, 100.0f, 1e-2f);
    EXPECT_NEAR(maxY - minY, 200.0f, 1e-2f);
}

TEST(RectTransformTest, ViewportToCanvasPointIsCentred) {
    UIFixture ui;
    ExpectNear(ui.canvas->ViewportToCanvasPoint({0.5f, 0.5f}), Vector2(0, 0));
    ExpectNear(ui.canvas->ViewportToCanvasPoint({1.0f, 0.25f}), Vector2(540, -480));
}

}  // namespace
}  // namespace engine::test
