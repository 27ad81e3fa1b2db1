#include "content/round/MeterContent.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/round/Shapes.h"
#include "engine/core/Mathf.h"
#include "game/round/GameManager.h"
#include "game/round/MeterArming.h"

using content::Node;
using content::Shape;
using engine::Color;
using engine::Mesh;

namespace {

constexpr float kRadius = 0.42f;
// Band edges on the absolute angle, degrees.
constexpr float kPerfect = 11.0f;
constexpr float kNiceEnd = 25.0f;
constexpr float kGreenEnd = 40.0f;
constexpr float kEnd = 75.0f;

// The bands as graded, from the centre out, each drawn in its own colour.
struct Band {
    float from, to;
    Color color;
};
const Band kBands[] = {{0.0f, kPerfect, Color::FromBytes(40, 220, 70)},
                       {kPerfect, kNiceEnd, Color::FromBytes(120, 210, 60)},
                       {kNiceEnd, kGreenEnd, Color::FromBytes(170, 215, 70)},
                       {kGreenEnd, kEnd, Color::FromBytes(250, 200, 40)}};
// The bands' width across the arc, and the most of it one straight piece of the arc spans, degrees.
constexpr float kBandWidth = 0.08f;
constexpr float kStep = 1.0f;

}  // namespace

float MeterEndAngle() {
    return kEnd;
}

void BuildMeter(engine::World& world, engine::Transform* camera, GameManager& gm) {
    // Its local Y axis points back at the camera, so turning about it sweeps in the screen's plane;
    // angle 0 points up, positive angles to the right.
    engine::GameObject* meter = Node(world, "Meter", camera, {0.0f, -1.22f, 3.0f}, {-90.0f, 0.0f, 0.0f});
    Shape(world, "Back", meter->transform(), Mesh::Disc(kRadius + 0.09f, 48), Color(0.05f, 0.08f, 0.1f, 0.4f),
          {0, -0.01f, 0.0f}, {0, 0, 0}, true);
    // Each band a true arc ending exactly on its edges, on both sides of the centre (the perfect band
    // one arc across it), so what the meter shows is what the grading reads.
    for (const Band& band : kBands)
        for (const float side : {-1.0f, 1.0f}) {
            if (band.from == 0.0f && side < 0.0f) continue;
            const float from = band.from == 0.0f ? -band.to : side * band.from;
            const float to = side * band.to;
            const int pieces = static_cast<int>(std::ceil(std::fabs(to - from) / kStep));
            Shape(world, "Band", meter->transform(),
                  Mesh::Arc(kRadius - kBandWidth * 0.5f, kRadius + kBandWidth * 0.5f, std::min(from, to),
                            std::max(from, to), pieces),
                  band.color, {}, {}, true);
        }
    engine::GameObject* marker = Node(world, "Marker", meter->transform());
    engine::GameObject* needle =
        Shape(world, "Needle", marker->transform(), Mesh::Box({0.025f, 0.02f, kRadius + 0.08f}),
              Color::white(), {0, 0.01f, (kRadius + 0.08f) * 0.5f}, {0, 0, 0}, true);
    // Grey while the meter arms, white once a tap counts.
    auto* arming = marker->AddComponent<MeterArming>();
    arming->_Needle = needle->GetComponent<engine::MeshRenderer>();
    arming->armedColor = Color::white();
    arming->armingColor = Color(0.42f, 0.42f, 0.45f, 1.0f);
    Shape(world, "Hub", marker->transform(), Mesh::Cylinder(0.05f, 0.03f, 16), Color::FromBytes(30, 30, 30),
          {0, 0.01f, 0}, {0, 0, 0}, true);
    // Drawn over the pitch, not standing on it: nothing of the meter casts a shadow.
    for (engine::MeshRenderer* r : meter->GetComponentsInChildren<engine::MeshRenderer>(true))
        r->shadowCastingMode = engine::ShadowCastingMode::Off;
    meter->SetActive(false);

    gm._MeterParent = meter;
    gm._MarkerObjeect = marker;
    gm._StartYRot = -kEnd;
    gm._EndYRot = kEnd;
    gm._PerfectStartYRot = -kPerfect;
    gm._PerfectEndYRot = kPerfect;
    gm.minGreenRot = kPerfect;
    gm.maxGreenRot = kGreenEnd;
    gm.minYellowRot = kGreenEnd;
    gm.maxYellowRot = kEnd;
    gm.darkGreenRot = {0.0f, kPerfect};
    gm.midGreenRot = {kPerfect, kNiceEnd};
    gm.lightGreenRot = {kNiceEnd, kGreenEnd};
    gm.yellowRot = {kGreenEnd, kEnd};
    gm.meterSpeedTime = 1.2f;
    // Slows a little at the ends, where the marker turns.
    gm._MeterCurve = engine::AnimationCurve({{0.0f, 0.0f, 0.6f, 0.6f}, {1.0f, 1.0f, 0.6f, 0.6f}});
}
