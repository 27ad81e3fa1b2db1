// The float text of the log lines without floating-point to_chars gives to_chars' text exactly.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/FloatText.h"

using engine::ShortestFloatText;

namespace {
std::string ToChars(float v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the end pointer it returns sets the length.
    return std::string(buf, r.ptr);
}
float FromBits(uint32_t bits) {
    float v;
    // Copying the bytes gives the float with exactly these bits; a numeric cast would convert the
    // value instead.
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
}  // namespace

TEST(FloatText, TheLogsValuesAndTheEdgesOfFixedAndScientific) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {75.0f, "75"},
        {-37.5f, "-37.5"},
        {0.35f, "0.35"},
        {73.715645f, "73.715645"},
        {20.114164f, "20.114164"},
        {100.0f, "100"},
        {1e10f, "1e+10"},
        {123456789.0f, "123456792"},
        {0.001f, "0.001"},
        {0.0001f, "1e-04"},
        {1.5e-7f, "1.5e-07"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f / 3.0f, "0.33333334"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The table is checked against to_chars first, so a failure shows whether the expected
        // text or ShortestFloatText is at fault.
        EXPECT_EQ(ToChars(c.value), c.text) << "the table disagrees with to_chars";
        EXPECT_EQ(ShortestFloatText(c.value), c.text);
    }
    EXPECT_EQ(ShortestFloatText(std::nanf("")), ToChars(std::nanf("")));
}

TEST(FloatText, AgreesWithToCharsOnPowersOfTwoAndASweepOfAllFloats) {
    // Powers of two, where the gap below a value is half the gap above, and their neighbours.
    for (int e = -149; e <= 127; ++e) {
        // ldexp is exact here: -149 gives the smallest subnormal and 127 the largest power of two.
        // The lower neighbour of 2^-149 is 0, so the negated check also covers -0.
        const float p = std::ldexp(1.0f, e);
        for (float v : {p, std::nextafter(p, 0.0f), std::nextafter(p, 1e38f)}) {
            ASSERT_EQ(ShortestFloatText(v), ToChars(v)) << "2^" << e;
            ASSERT_EQ(ShortestFloatText(-v), ToChars(-v)) << "-2^" << e;
        }
    }
    // Every 16381st bit pattern: all exponents, signs and many mantissas.
    for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 16381) {
        // The counter has 64 bits so it can pass 0xFFFFFFFF and end the loop; a 32-bit one would
        // wrap round. The loop's bound keeps the cast exact.
        const float v = FromBits(static_cast<uint32_t>(bits));
        if (std::isnan(v)) continue;
        ASSERT_EQ(ShortestFloatText(v), ToChars(v)) << "bits " << bits;
    }
}
