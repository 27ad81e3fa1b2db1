/*
 * Checks the whole text against a decimal grammar by hand, and only then lets strtod convert it.
 */
#include "app/Decimal.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace app {

bool ParseDecimal(const std::string& text, double& out) {
    size_t i = 0;
    const auto digits = [&] {
        const size_t from = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        return i - from;
    };
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // Digits on either side of the point are enough: "5." and ".5" pass, "." and "-" do not.
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        if (digits() == 0) return false;
    }
    if (i != text.size()) return false;
    out = std::strtod(text.c_str(), nullptr);
    // Well-formed text can still overflow: "1e999" becomes infinity and is refused, though out has
    // been overwritten by then.
    return std::isfinite(out);
}

}  // namespace app
