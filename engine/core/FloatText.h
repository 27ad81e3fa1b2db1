#pragma once
// The shortest text that reads back as the same float, written as std::to_chars(float) writes it
// (fixed or scientific, whichever is shorter, fixed on a tie): "75", "-37.5", "0.35", "1e-05".
// For standard libraries without floating-point to_chars (libc++ 13, the browser build's); made
// from printf's correctly rounded digits and checked against to_chars where it exists.
#include <string>

namespace engine {

std::string ShortestFloatText(float value);

}  // namespace engine
