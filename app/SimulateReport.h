#pragma once
// The study tools in tools/ (Python): the report that turns a study's rounds.csv into
// summary.json, plots and report.html, and the comparison and sweep front ends.
#include <string>
#include <vector>

namespace app {

// Runs tools/`script` with python3 and `args`; its exit code, or -1 (with a message printed) when
// python3 could not run it.
int RunTool(const std::string& script, const std::vector<std::string>& args);
// The report of the study in `outDir`: false when it could not run or failed.
bool RunReportTool(const std::string& outDir);
// `sixer simulate compare ...` and `sixer simulate sweep ...`: the tool, told where this program is.
int RunStudyTool(const std::string& script, const std::vector<std::string>& args);

}  // namespace app
