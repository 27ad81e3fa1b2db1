// Real frames drawn with OpenGL (under Xvfb when there is no display): what the pixels show.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Mathf.h"
#include "engine/window/GlShader.h"
#include "tests/window/DrawTestScene.h"

using namespace engine;
using drawtest::DrawingTest;
using drawtest::Pixel;

namespace {
// Renders the test scene offscreen and checks chosen pixels, mostly found by projecting world
// points through the camera. Where a test changes a material, renderer, camera or light, it does
// so before drawing, and then compares colour channels with loose limits, so small differences
// between drivers do not matter. Most tests draw through the fixture, while the shader dialect and
// multisampling tests bind the target and draw by hand. Two small helpers turn float colours into
// the 0 to 255 range of the pixels.
int Byte(float v) {
    // Rounds to the nearest step, halves away from zero: 0.5 gives 127.5 and so 128. Values above
    // 1 are not clamped and come out above 255.
    return static_cast<int>(std::lround(v * 255.0f));
}
// The tolerance holds for red, green and blue separately and includes its limit, so a difference
// of exactly 25 still passes at 25.
bool Near(const Pixel& p, const Color& c, int tolerance) {
    return std::abs(p.r - Byte(c.r)) <= tolerance && std::abs(p.g - Byte(c.g)) <= tolerance &&
           std::abs(p.b - Byte(c.b)) <= tolerance;
}
}  // namespace

TEST_F(DrawingTest, SkyAboveGroundBelowAndTheSphereWhereTheCameraProjectsIt) {
    BuildScene();
    Draw();
    const RenderSettings& look = world.GetService<RenderSettings>();
    // Rows count from the bottom, so the last row is the top of the picture.
    const Pixel top = At(drawtest::kWidth / 2, drawtest::kHeight - 1);
    // The sky runs from the horizon colour up to the top colour.
    const Color lo = look.skyHorizonColor, hi = look.skyTopColor;
    // Red has to lie between the two sky colours, with 3 steps of slack at both ends for rounding.
    EXPECT_TRUE(top.r <= Byte(lo.r) + 3 && top.r >= Byte(hi.r) - 3) << top.r << "," << top.g << "," << top.b;
    EXPECT_TRUE(top.b >= Byte(std::min(lo.b, hi.b)) - 3) << top.b;
    EXPECT_GT(top.b, top.r + 60) << "blue sky at the top";
    const Pixel bottom = At(drawtest::kWidth / 2, 2);
    EXPECT_GT(bottom.g, bottom.r + 40) << bottom.r << "," << bottom.g << "," << bottom.b;
    EXPECT_GT(bottom.g, bottom.b + 40);

    const Vector3 s = camera->WorldToScreenPoint(sphere->transform()->position());
    const Pixel ball = At(static_cast<int>(s.x), static_cast<int>(s.y));
    EXPECT_GT(ball.r, 140);
    EXPECT_LT(std::abs(ball.r - ball.b), 40)
        << "white, not green: " << ball.r << "," << ball.g << "," << ball.b;
    // Beside the sphere (two radii to the side on screen) is ground again.
    const Vector3 side =
        camera->WorldToScreenPoint(sphere->transform()->position() + Vector3(3.0f, -0.9f, 0));
    const Pixel beside = At(static_cast<int>(side.x), static_cast<int>(side.y));
    EXPECT_GT(beside.g, beside.r + 30);
}

TEST_F(DrawingTest, ShadowsOnlyHidesTheObjectButKeepsItsShadow) {
    BuildScene();
    // Sun straight down: the shadow lies right under the sphere.
    world.Find("Sun")->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    // With the light vertical, the shadow's place follows from the sphere's x and z at ground
    // height 0. The lit reference point is four units to the side at the same depth.
    const Vector3 underBall = sphere->transform()->position() * 1.0f;
    const Vector3 shadowPoint = camera->WorldToScreenPoint({underBall.x, 0.0f, underBall.z - 0.6f});
    const Vector3 ballPoint = camera->WorldToScreenPoint(underBall);
    const Vector3 openGround = camera->WorldToScreenPoint({underBall.x - 4.0f, 0.0f, underBall.z - 0.6f});

    auto* r = sphere->GetComponent<MeshRenderer>();
    r->shadowCastingMode = ShadowCastingMode::ShadowsOnly;
    Draw();
    const Pixel shadowed = At(static_cast<int>(shadowPoint.x), static_cast<int>(shadowPoint.y));
    const Pixel lit = At(static_cast<int>(openGround.x), static_cast<int>(openGround.y));
    const Pixel where = At(static_cast<int>(ballPoint.x), static_cast<int>(ballPoint.y));
    // Shadow and open ground are compared within one frame, so the test needs no fixed brightness.
    EXPECT_LT(shadowed.g + 30, lit.g) << "the shadow stays";
    EXPECT_GT(where.g, where.r + 30) << "the sphere itself is not drawn";

    // The mode goes back to On first, so that only the disabled renderer can be the reason for a
    // missing shadow.
    r->shadowCastingMode = ShadowCastingMode::On;
    r->SetEnabled(false);
    Draw();
    const Pixel noShadow = At(static_cast<int>(shadowPoint.x), static_cast<int>(shadowPoint.y));
    // The lit value comes from the earlier frame; it still serves because the light and the camera
    // have not changed.
    EXPECT_NEAR(noShadow.g, lit.g, 12) << "a disabled renderer casts no shadow";
}

TEST_F(DrawingTest, FogMeetsTheHorizonAtTheFarClipPlane) {
    BuildScene();
    // Looking along the ground: just below the horizon the far ground is cut by the far plane.
    camera->transform()->SetRotation(Quaternion::Euler(2, 0, 0));
    // The probed point below lies about 58 units deep, just inside this limit, where the fog
    // should be nearly complete.
    camera->farClipPlane = 60.0f;
    Draw();
    const RenderSettings& look = world.GetService<RenderSettings>();
    // The last ground before the far plane is already in the horizon colour: no hard edge.
    const Vector3 edge = camera->WorldToScreenPoint(camera->transform()->position() + Vector3(0, -3.0f, 0) +
                                                    Vector3::forward() * 58.0f);
    const Pixel p = At(static_cast<int>(edge.x), static_cast<int>(edge.y));
    EXPECT_TRUE(Near(p, look.skyHorizonColor, 25)) << p.r << "," << p.g << "," << p.b;
}

TEST_F(DrawingTest, TheSameShadersBuildForOpenGlEs3) {
    using engine::gl::GlslDialect;
    if (!engine::gl::GlslDialectSupported(GlslDialect::Es300))
        GTEST_SKIP() << "this driver compiles no ES 3.0 shaders";
    // The dialect is a global setting that Init builds its shaders with. It is put back before the
    // result is asserted, as a failed ASSERT leaves the test at once and would otherwise pass ES
    // 3.0 on to later tests.
    engine::gl::SetGlslDialect(GlslDialect::Es300);
    engine::gl::WorldRenderer es;
    std::string error;
    const bool ok = es.Init(error);
    engine::gl::SetGlslDialect(GlslDialect::Desktop330);
    ASSERT_TRUE(ok) << error;
    BuildScene();
    // The frame is drawn by hand, because the renderer under test is the local one and not the
    // fixture's.
    target.Bind();
    es.Draw(world, drawtest::kWidth, drawtest::kHeight);
    target.ReadPixels(pixels);
    const Pixel bottom = At(drawtest::kWidth / 2, 2);
    EXPECT_GT(bottom.g, bottom.r + 40);
}

TEST_F(DrawingTest, TexturedMaterialsShowTheirPictureTintedByTheColour) {
    BuildScene();
    GameObject* board = world.CreateGameObject("Board");
    board->AddComponent<MeshFilter>(Mesh::Quad(4, 4));
    auto checker = Texture2D::Checker(64, 2, Color::white(), Color::black());
    // Point filtering keeps black and white from blending where the fields meet.
    checker->filterMode = FilterMode::Point;
    Material m(Color(1, 0.5f, 0.5f), checker);
    // Without lighting the pixel is simply texture times tint: white gives 255 in red and 0.5 x
    // 255, about 128, in green.
    m.unlit = true;
    board->AddComponent<MeshRenderer>(m);
    const Transform& cam = *camera->transform();
    board->transform()->SetPosition(cam.position() + cam.forward() * 6.0f);
    // Taking over the camera's rotation turns the board square to the view.
    board->transform()->SetRotation(cam.rotation());
    Draw();
    const Transform& t = *board->transform();
    // The quad runs from -2 to 2, so (-1, -1) and (1, -1) are the middles of its lower quarters,
    // well away from the field borders.
    const Vector3 lowerLeft = camera->WorldToScreenPoint(t.TransformPoint({-1, -1, 0}));
    const Vector3 lowerRight = camera->WorldToScreenPoint(t.TransformPoint({1, -1, 0}));
    const Pixel white = At(static_cast<int>(lowerLeft.x), static_cast<int>(lowerLeft.y));
    const Pixel black = At(static_cast<int>(lowerRight.x), static_cast<int>(lowerRight.y));
    EXPECT_NEAR(white.r, 255, 8);
    EXPECT_NEAR(white.g, 128, 8) << "the colour tints the texture";
    EXPECT_LT(black.r, 20);
}

TEST_F(DrawingTest, MirroredObjectsAreStillDrawnFromTheFront) {
    BuildScene();
    // A negative scale on one axis reverses the winding of the triangles. A renderer that culls
    // back faces has to allow for that, or the near side would vanish.
    sphere->transform()->SetLocalScale({-1, 1, 1});
    Draw();
    const Vector3 s = camera->WorldToScreenPoint(sphere->transform()->position());
    const Pixel ball = At(static_cast<int>(s.x), static_cast<int>(s.y));
    EXPECT_GT(ball.r, 140) << "the front of a mirrored sphere shows";
    EXPECT_LT(std::abs(ball.r - ball.b), 40);
}

TEST_F(DrawingTest, MultisampledFramesResolveIntoTheShownPicture) {
    BuildScene();
    ASSERT_TRUE(target.Resize(drawtest::kWidth, drawtest::kHeight, 4));
    // The driver may grant fewer samples than the four asked for, so the count is read back from
    // the target.
    if (target.samples() < 2) GTEST_SKIP() << "this driver offers no multisampling";
    target.Bind();
    renderer->Draw(world, drawtest::kWidth, drawtest::kHeight);
    // OpenGL cannot read pixels straight from a multisampled framebuffer, so the samples are
    // resolved into a plain one first.
    target.Resolve();
    target.ReadPixels(pixels);
    const Pixel bottom = At(drawtest::kWidth / 2, 2);
    EXPECT_GT(bottom.g, bottom.r + 40);
    // The sphere's outline is smoothed: along a row through its centre some pixels lie between
    // the ground and the sphere.
    const Vector3 c = camera->WorldToScreenPoint(sphere->transform()->position());
    int between = 0;
    for (int x = 0; x < drawtest::kWidth; ++x) {
        const Pixel p = At(x, static_cast<int>(c.y));
        // A blended pixel has more red than the ground but keeps a green surplus that the white
        // sphere lacks: red 140 with green 160 counts, red 140 with green 145 does not.
        if (p.r > 100 && p.r < 180 && p.g > p.r + 10) ++between;
    }
    EXPECT_GT(between, 0);
}
