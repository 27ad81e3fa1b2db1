#pragma once
// `sixer simulate`: a balancing study. Simulated players play the real game headless, one process
// per player on as many cores as asked; their rounds go to DIR/rounds.csv and the report tool
// turns them into DIR/summary.json, plots and DIR/report.html.
#include <string>
#include <vector>

namespace app {

// `args` are the words after "simulate". Returns the exit code.
int RunSimulate(const std::vector<std::string>& args);

}  // namespace app
