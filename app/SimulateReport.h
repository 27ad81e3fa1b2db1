#pragma once
// The report tool (tools/balance_report.py, run with python3) that turns a study's rounds.csv into
// summary.json, plots and report.html.
#include <string>

namespace app {

// False when it could not run or failed; the message is printed.
bool RunReportTool(const std::string& outDir);

}  // namespace app
