/*
 * Converts points between world, viewport and screen space and builds the matrices for drawing.
 * Enabled cameras register with the world's RenderScene, which is where main() looks them up.
 * Screen conversions go through pixelRect(), world conversions through the object's pose and the
 * field of view, and the screen functions chain the viewport ones. Nothing is cached, so a changed
 * setting, pose or screen size shows in the next call.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/RenderScene.h"
#include "engine/scene/GameObject.h"

namespace engine {

Camera* Camera::main() {
    World* w = World::Current();
    if (!w) return nullptr;
    const RenderScene* scene = w->FindService<RenderScene>();
    if (!scene || scene->cameras().empty()) return nullptr;
    // The tag wins over list order; without a tagged camera the first in the list is used.
    for (Camera* c : scene->cameras())
        if (c->CompareTag("MainCamera")) return c;
    return scene->cameras().front();
}

void Camera::OnEnable() {
    world().GetService<RenderScene>().Add(this);
}
void Camera::OnDisable() {
    world().GetService<RenderScene>().Remove(this);
}

Vector2 Camera::screenSize() const {
    const InputState& in = world().input();
    return {static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())};
}

Rect Camera::pixelRect() const {
    const Vector2 s = screenSize();
    // The edges are clamped, not the size: a rect from -0.5 to 0.5 on an 800 pixel wide screen
    // covers pixels 0 to 400.
    const float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    const float x1 = Mathf::Clamp01(rect.xMax()), y1 = Mathf::Clamp01(rect.yMax());
    return Rect::MinMax(x0 * s.x, y0 * s.y, x1 * s.x, y1 * s.y);
}

int Camera::pixelWidth() const {
    // Rounds to the nearest pixel: half of an 801 pixel wide screen is 400.5 and gives 401.
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // An empty rectangle, such as a zero-sized screen, gives 1, so the projection never divides by
    // zero or gets a zero aspect.
    return r.height > 0.0f && r.width > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::View(transform()->position(), transform()->rotation());
}

Matrix4x4 Camera::drawWorldToCameraMatrix() const {
    return Matrix4x4::View(transform()->drawPosition(), transform()->drawRotation());
}

Matrix4x4 Camera::projectionMatrix() const {
    // Guard against settings the projection cannot take; the drawn picture and the maths agree.
    const float n = Mathf::Max(nearClipPlane, 1e-4f);
    // Far is pushed beyond near: near 0.3 with far 0.1 gives a far plane of 0.301.
    const float f = Mathf::Max(farClipPlane, n + 1e-3f);
    const float fov = Mathf::Clamp(fieldOfView, 1e-3f, 179.0f);
    return Matrix4x4::Perspective(fov, aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
    // A point with w = 0 has no finite projection; the tiny divisor keeps the division defined.
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    // Maps -1..1 to 0..1, but returns the view distance as z, not clip depth, so
    // ViewportToWorldPoint can take the result back.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    const Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    // The point at view depth z on the line through the viewport point.
    const float t = std::tan(Mathf::Clamp(fieldOfView, 1e-3f, 179.0f) * Mathf::Deg2Rad * 0.5f);
    // With 60 degrees and z = 10, the top edge (v.y = 1) lies 0.577 * 10 = 5.77 above the axis.
    const Vector3 view((2.0f * v.x - 1.0f) * t * aspect() * v.z, (2.0f * v.y - 1.0f) * t * v.z, v.z);
    return transform()->position() + transform()->rotation() * view;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    // The incoming z is ignored. The minimum near distance keeps the origin off the camera
    // position, so the direction is not zero.
    const Vector3 origin = ViewportToWorldPoint({v.x, v.y, Mathf::Max(nearClipPlane, 1e-4f)});
    return Ray(origin, origin - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& s) const {
    return ViewportPointToRay(ScreenToViewportPoint(s));
}

}  // namespace engine
