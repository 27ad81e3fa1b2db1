#pragma once
// A perspective camera on its object: it looks along the object's forward axis (+Z) with the
// object's up as up. Everything between the near and far clip planes inside the field of view is
// drawn into the camera's viewport rectangle of the screen.
//
// Coordinates:
//   viewport: (0, 0) bottom-left to (1, 1) top-right of the camera's rectangle; z is the distance
//             in front of the camera along its forward axis, in metres.
//   screen:   pixels of the game's screen (Screen::width() x Screen::height()), origin bottom-left.
// The drawing backend uses projectionMatrix() and worldToCameraMatrix() as they are, so what these
// functions say about a point is where it is drawn.
#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Ray.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor };

class Camera final : public Component {
  public:
    // Settings.
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect = Rect(0, 0, 1, 1);  // viewport rectangle, fractions of the screen
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = Color::FromBytes(49, 77, 121);  // with SolidColor
    // Cameras draw in increasing depth.
    float depth = 0.0f;

    // The enabled camera tagged "MainCamera", else the first enabled camera, of the current world.
    static Camera* main();

    // The camera's rectangle in screen pixels, and its width over height.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    // The view drawing uses: from where the camera is drawn this frame (Transform::drawPosition),
    // which is its pose unless something interpolates it.
    Matrix4x4 drawWorldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // z is the distance in front of the camera.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near clip plane through the point, away from the camera.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    Vector2 screenSize() const;
};

}  // namespace engine
