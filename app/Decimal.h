#pragma once
// Numbers on the command line and in scripts are plain decimals: "2", "-0.5", "1e3". Hexadecimal,
// "inf", "nan" and trailing text are refused (strtod alone would read "0x10" as 16).
#include <string>

namespace app {

bool ParseDecimal(const std::string& text, double& out);

}  // namespace app
