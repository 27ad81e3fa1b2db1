#include "engine/core/FloatText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// The fewest significant digits that read back as `value` (a finite, non-zero magnitude): the
// digits without a point and the exponent of the first one. Of each length the correctly rounded
// digits are tried first, then their neighbours: next to a power of two the gap below is half the
// gap above, and the shortest digits that read back can be one step away from the nearest.
void ShortestDigits(float value, std::string& digits, int& exponent) {
    char buf[64];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(value));
        long long mantissa = 0;
        for (const char* p = buf; *p != 'e'; ++p)
            if (*p != '.') mantissa = mantissa * 10 + (*p - '0');
        const int scale = std::atoi(std::strchr(buf, 'e') + 1) - (precision - 1);  // mantissa * 10^scale
        for (long long m : {mantissa, mantissa + 1, mantissa - 1}) {
            if (m <= 0) continue;
            std::snprintf(buf, sizeof buf, "%llde%d", m, scale);
            if (std::strtof(buf, nullptr) != value && precision < 9) continue;
            digits = std::to_string(m);
            exponent = scale + static_cast<int>(digits.size()) - 1;
            while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
            return;
        }
    }
}

}  // namespace

std::string ShortestFloatText(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0.0f) return sign + "0";

    std::string digits;
    int exponent = 0;
    ShortestDigits(std::fabs(value), digits, exponent);
    const int n = static_cast<int>(digits.size());

    // Scientific: d[.ddd]e±XX with at least two exponent digits.
    std::string scientific = digits.substr(0, 1);
    if (n > 1) scientific += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += e;

    // Fixed: the same digits with the point moved, zeros filled in.
    std::string fixed;
    if (exponent < 0) {
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (exponent + 1 >= n) {
        // A whole number: to_chars writes its exact value, not the short digits padded with zeros.
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(value)));
        fixed = whole;
    } else {
        fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                digits.substr(static_cast<size_t>(exponent + 1));
    }
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

}  // namespace engine
