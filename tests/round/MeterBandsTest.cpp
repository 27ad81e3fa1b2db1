#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Mathf.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/round/RoundFixture.h"

using engine::Vector3;

namespace {

// A drawn band segment: the angles its two ends point at on the meter, and its colour.
struct Segment {
    float lo, hi;
    engine::Color color;
};

float AngleOf(const Vector3& p) {
    return std::atan2(p.x, p.z) * engine::Mathf::Rad2Deg;
}

}  // namespace

// What the meter shows is what the grading reads: every arc lies inside one graded band and
// has that band's colour, and the perfect colour spans exactly the perfect angles.
TEST_F(RoundFixture, MeterDrawsTheGradedBands) {
    ASSERT_TRUE(gm->_MeterParent);
    std::vector<Segment> segments;
    for (engine::Transform* t : gm->_MeterParent->transform()->children()) {
        if (t->gameObject()->name != "Band") continue;
        float lo = 180.0f, hi = -180.0f;
        for (const Vector3& p : t->GetComponent<engine::MeshFilter>()->mesh->vertices()) {
            const Vector3 at = t->localPosition() + t->localRotation() * p;
            lo = std::min(lo, AngleOf(at));
            hi = std::max(hi, AngleOf(at));
        }
        segments.push_back({lo, hi, t->GetComponent<engine::MeshRenderer>()->materials[0].color});
    }
    // Four bands on each side, the perfect one a single arc across the centre.
    ASSERT_EQ(segments.size(), 7u);
    std::map<TextType, engine::Color> colors;
    float perfectLo = 0, perfectHi = 0;
    for (const Segment& s : segments) {
        const TextType grade = gm->GetCurrTextType(s.lo + 0.02f);
        EXPECT_EQ(gm->GetCurrTextType(s.hi - 0.02f), grade) << "segment " << s.lo << ".." << s.hi;
        const auto [it, first] = colors.emplace(grade, s.color);
        EXPECT_EQ(it->second, s.color) << "segment " << s.lo << ".." << s.hi;
        if (gm->GetCurrMeterType(s.lo + 0.02f) == MetertapType::PERFECT) {
            perfectLo = std::min(perfectLo, s.lo);
            perfectHi = std::max(perfectHi, s.hi);
        }
    }
    EXPECT_EQ(colors.size(), 4u);
    EXPECT_NEAR(perfectLo, -11.0f, 0.01f);
    EXPECT_NEAR(perfectHi, 11.0f, 0.01f);
}
