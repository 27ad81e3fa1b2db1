/*
 * Runs a whole study in one call, RunSimulate: the options are parsed, the design and output
 * folder checked, the study's origin put into text, the players run, and then the results written.
 * Nothing reaches rounds.csv or study.json until RunPlayers has come back without a signal or a
 * failure, so a stopped study leaves earlier results as they were. The exception is --study-only,
 * which writes study.json and leaves before any player starts. The report tool comes last because
 * it works on the files in the output folder.
 */
#include "app/Simulate.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/QuitSignal.h"
#include "app/ScriptRunner.h"
#include "app/SimulateFolders.h"
#include "app/SimulateOptions.h"
#include "app/SimulatePlayers.h"
#include "app/SimulateProvenance.h"
#include "app/SimulateReport.h"
#include "app/SimulatedPlayerCsv.h"
#include "content/ContentTemplates.h"
#include "content/data/DesignData.h"
#include "engine/core/Log.h"

namespace app {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A broken design file or a start level it lacks is reported once, here, rather than by every
// player; then the output folder must be usable.
bool CheckStudy(const SimulateOptions& o) {
    engine::Log::ClearSinks();
    std::string error;
    const std::shared_ptr<GameDataScriptable> design =
        LoadDesignData(o.contentDir, error, FindContentTemplate);
    // The order matters: the start levels are looked up in the loaded design, so a failed load
    // must end the test first. Both failures leave their reason in the same string.
    if (!design || !CheckStartLevels(o, *design, error)) {
        std::fprintf(stderr, "sixer simulate: %s\n", error.c_str());
        return false;
    }
    std::error_code ec;
    // Makes missing parents too, and a folder that is already there is no error. With an error
    // code passed in, a failure comes back in it and does not throw.
    fs::create_directories(o.outDir, ec);
    if (ec || !fs::is_directory(o.outDir)) {
        std::fprintf(stderr, "sixer simulate: cannot use the output directory %s: %s\n", o.outDir.c_str(),
                     ec ? ec.message().c_str() : "not a directory");
        return false;
    }
    return true;
}

bool WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::trunc | std::ios::binary);
    out << text;
    // Output is buffered, so a full disk may show only at the flush. A file that never opened
    // fails here too, which is why one test is enough.
    if (out.flush()) return true;
    std::fprintf(stderr, "sixer simulate: cannot write %s\n", file.c_str());
    return false;
}

// Writes the rows in slot order, one player after another. A player without rows adds no lines,
// and the header is there even when nobody has any.
bool WriteRounds(const fs::path& csv, const std::vector<std::vector<std::string>>& rows) {
    std::ofstream out(csv, std::ios::trunc);
    out << RoundCsvHeader() << "\n";
    for (const auto& player : rows)
        for (const std::string& line : player) out << line << "\n";
    if (out.flush()) return true;
    std::fprintf(stderr, "sixer simulate: cannot write %s\n", csv.c_str());
    return false;
}

}  // namespace

// Exit codes: kExitBadInput for a bad command line, design or output folder, 1 for a failure after
// those checks, and 128 plus the signal number for a stopped run.
int RunSimulate(const std::vector<std::string>& args) {
    // Two designs side by side, one value over a range, each level's worth: studies run and read by
    // the tools.
    static const std::pair<const char*, const char*> kTools[] = {{"compare", "balance_compare.py"},
                                                                 {"sweep", "balance_sweep.py"},
                                                                 {"value", "balance_value.py"},
                                                                 {"cluster", "dask_study.py"}};
    // Only the first word picks a tool, and the words after it are passed on unparsed: "sweep
    // --path P" gives balance_sweep.py "--path" and "P".
    for (const auto& [word, tool] : kTools)
        if (!args.empty() && args[0] == word) return RunStudyTool(tool, {args.begin() + 1, args.end()});
    const SimulateParse parsed = ParseSimulateCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "sixer simulate: %s\nRun 'sixer simulate --help' for the options.\n",
                     parsed.error.c_str());
        return kExitBadInput;
    }
    const SimulateOptions& o = parsed.options;
    if (o.help) {
        std::fputs(SimulateUsageText().c_str(), stdout);
        return kExitOk;
    }
    if (!CheckStudy(o)) return kExitBadInput;
    // Hashed before the players start: the content they load.
    std::string study, error;
    if (!StudyJson(o, study, error)) {
        std::fprintf(stderr, "sixer simulate: cannot record where the study comes from: %s\n", error.c_str());
        return 1;
    }
    if (o.studyOnly) return WriteText(fs::path(o.outDir) / "study.json", study) ? kExitOk : 1;

    // Comes after the --study-only exit, so that mode keeps the old logs. Without it, a study of
    // 10 players after one of 40 would leave the higher-numbered logs of the larger one among its
    // own.
    RemoveOldPlayerLogs(o.outDir);
    CatchQuitSignals();
    const std::vector<PlannedPlayer> plan = Plan(o);
    std::vector<std::vector<std::string>> rows(plan.size());
    const Clock::time_point start = Clock::now();
    const bool ok = RunPlayers(o, plan, rows);
    // Asked before `ok`, so a run ended by a signal reports that signal even if RunPlayers failed
    // as well. SIGTERM, 15, gives 143.
    if (const int signal = QuitSignal(); signal != 0) {
        std::fprintf(stderr, "\nsixer simulate: stopped by %s; nothing was written\n",
                     QuitSignalName(signal));
        return 128 + signal;
    }
    if (!ok) {
        std::fprintf(stderr, "sixer simulate: the study stopped early; nothing was written\n");
        return 1;
    }

    const fs::path csv = fs::path(o.outDir) / "rounds.csv";
    // study.json is written only once rounds.csv is complete, so it does not describe rows that
    // failed to be written.
    if (!WriteRounds(csv, rows) || !WriteText(fs::path(o.outDir) / "study.json", study)) return 1;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("simulate: %d players x %d rounds in %s (%d at a time); rounds in %s\n",
                o.part ? o.part->count : static_cast<int>(plan.size()), o.rounds,
                DurationText(seconds).c_str(), o.jobs, csv.c_str());
    std::fflush(stdout);
    if (!o.report) return kExitOk;
    // A failed report makes the exit code 1, but rounds.csv and study.json stay in place.
    if (!RunReportTool(o.outDir)) return 1;
    std::printf("simulate: report in %s\n", (fs::path(o.outDir) / "report.html").c_str());
    return kExitOk;
}

}  // namespace app
