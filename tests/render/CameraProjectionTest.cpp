// The camera's projection: where points land in the viewport and on the screen, and back again.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderScene.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Checks the camera's mapping between world, viewport and screen in both directions, and how the
// main camera is chosen. The fixture sets up a 540 by 960 screen and a camera that is moved and
// turned, so a mapping that ignored the pose would fail. Viewport points run from 0 to 1 across
// the picture, screen points are in pixels, and the z of both is the distance along the camera's
// forward axis. The camera choice test uses a world of its own.
class CameraProjection : public ::testing::Test {
  protected:
    void SetUp() override {
        world.MakeCurrent();
        world.input().SetScreenSize(540, 960);
        cam = world.CreateGameObject("Camera")->AddComponent<Camera>();
        cam->fieldOfView = 60.0f;
        cam->nearClipPlane = 0.5f;
        cam->farClipPlane = 200.0f;
        cam->transform()->SetPosition({1, 2, -10});
        cam->transform()->SetRotation(Quaternion::Euler(10, 20, 0));
    }
    World world;
    Camera* cam = nullptr;
};

// Compares by component. A failure is reported at a line in here, not at the caller's.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(CameraProjection, PointAheadIsCentredWithItsDistanceAsDepth) {
    const Vector3 p = cam->transform()->position() + cam->transform()->forward() * 25.0f;
    ExpectNear(cam->WorldToViewportPoint(p), {0.5f, 0.5f, 25.0f});
    ExpectNear(cam->WorldToScreenPoint(p), {270.0f, 480.0f, 25.0f}, 1e-2f);
}

TEST_F(CameraProjection, EdgesOfTheFieldOfViewAreTheViewportEdges) {
    const float d = 10.0f;
    // The field of view is vertical, so half of the 60 degrees gives the half height: 10 * tan 30
    // = 5.77. The width follows from the aspect: 5.77 * 540 / 960 = 3.25.
    const float halfHeight = d * std::tan(30.0f * Mathf::Deg2Rad);
    const float halfWidth = halfHeight * 540.0f / 960.0f;
    const Transform& t = *cam->transform();
    const Vector3 topRight = t.position() + t.forward() * d + t.up() * halfHeight + t.right() * halfWidth;
    const Vector3 bottomLeft = t.position() + t.forward() * d - t.up() * halfHeight - t.right() * halfWidth;
    ExpectNear(cam->WorldToViewportPoint(topRight), {1, 1, d});
    ExpectNear(cam->WorldToViewportPoint(bottomLeft), {0, 0, d});
}

TEST_F(CameraProjection, ViewportRoundTripsAndRaysPassThroughThePoint) {
    // The last point lies outside the viewport, so the mapping must not clamp to 0 and 1.
    const Vector3 cases[] = {{0.5f, 0.5f, 3}, {0.1f, 0.9f, 40}, {0.75f, 0.2f, 150}, {1.2f, -0.3f, 7}};
    for (const Vector3& v : cases) {
        const Vector3 world = cam->ViewportToWorldPoint(v);
        ExpectNear(cam->WorldToViewportPoint(world), v);
        const Ray ray = cam->ViewportPointToRay(v);
        // The ray starts on the near plane and meets the point.
        EXPECT_NEAR(cam->WorldToViewportPoint(ray.origin).z, 0.5f, 1e-4f);
        // Distance of the point along the ray, which holds only for a unit direction.
        const float along = Vector3::Dot(world - ray.origin, ray.direction);
        ExpectNear(ray.GetPoint(along), world, 1e-2f);
    }
}

TEST_F(CameraProjection, ClipPlanesMapExactlyToTheDepthRange) {
    // The far plane changes at run time; the projection follows it on the next use.
    for (float farClip : {200.0f, 500.0f, 100.0f}) {
        cam->farClipPlane = farClip;
        const Matrix4x4 p = cam->projectionMatrix();
        const Vector4 nearClip = p * Vector4(0, 0, 0.5f, 1);
        const Vector4 farPoint = p * Vector4(0, 0, farClip, 1);
        EXPECT_NEAR(nearClip.z / nearClip.w, -1.0f, 1e-5f);
        EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-5f);
    }
}

TEST_F(CameraProjection, ViewportRectPlacesTheScreenPoint) {
    // The right half and bottom half of the screen: x from 270 to 540 and y from 0 to 480, with
    // the centre at 405, 240.
    cam->rect = Rect(0.5f, 0.0f, 0.5f, 0.5f);
    EXPECT_NEAR(cam->aspect(), 270.0f / 480.0f, 1e-6f);
    const Vector3 p = cam->transform()->position() + cam->transform()->forward() * 5.0f;
    ExpectNear(cam->WorldToScreenPoint(p), {405.0f, 240.0f, 5.0f}, 1e-2f);
    const Ray r = cam->ScreenPointToRay({405.0f, 240.0f, 0});
    ExpectNear(r.direction, cam->transform()->forward());
}

TEST(CameraMain, PrefersTheMainCameraTagAndSkipsDisabledOnes) {
    World world;
    world.MakeCurrent();
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = world.CreateGameObject("A")->AddComponent<Camera>();
    GameObject* bObject = world.CreateGameObject("B");
    bObject->tag = "MainCamera";
    Camera* tagged = bObject->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    // The object is active already, and activating it does not enable its disabled component. With
    // the other camera's object inactive, no camera is left.
    bObject->SetActive(true);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    tagged->SetEnabled(true);
    EXPECT_EQ(Camera::main(), tagged);
}
