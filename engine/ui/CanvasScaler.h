#pragma once
// Scales a screen-space canvas so one layout fits every screen: with ScaleWithScreenSize the canvas
// keeps the reference resolution's proportions, matched to the screen's width (match 0), its height
// (match 1) or a blend of the two (measured logarithmically, so 0.5 is the geometric middle).
#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
  public:
    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode m) { mode_ = m; }
    // Portrait phone by default.
    Vector2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(const Vector2& r) { reference_ = r; }
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = m < 0.0f ? 0.0f : (m > 1.0f ? 1.0f : m); }
    // The scale for ConstantPixelSize.
    float scaleFactor() const { return constantScale_; }
    void SetScaleFactor(float s) { constantScale_ = s; }

    // The scale factor this scaler gives for a screen of the given size in pixels.
    float ScaleFor(int screenWidth, int screenHeight) const;

  private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    Vector2 reference_{1080.0f, 1920.0f};
    float match_ = 0.0f;
    float constantScale_ = 1.0f;
};

}  // namespace engine
