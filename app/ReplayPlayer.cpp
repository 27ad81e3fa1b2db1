/*
 * Sets up a recorded run to be played again, then feeds it back one frame at a time. PrepareReplay
 * has to succeed first: it fills the Replay, chooses the data directory, writes the start files
 * there and adjusts the options. A ReplayFeed built on that Replay then hands the world its
 * recorded input at each Next call. The temporary directory's path and the active feed are globals
 * here, so one of each is tracked at a time.
 */
#include "app/ReplayPlayer.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <tuple>
#include <vector>

#include "app/ReplayRecorder.h"
#include "engine/persist/AtomicFile.h"
#include "engine/persist/PlayerPrefs.h"
#include "game/data/GameDataFile.h"

namespace app {

namespace {

namespace fs = std::filesystem;

ReplayFeed* gActiveFeed = nullptr;
std::string gTempDir;

std::string HashText(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

}  // namespace

const std::string& ReplayTempDir() {
    return gTempDir;
}

void RemoveReplayDir() {
    if (gTempDir.empty()) return;
    std::error_code ec;
    fs::remove_all(gTempDir, ec);
    gTempDir.clear();
}

bool PrepareReplay(Options& o, Replay& replay, std::string& error) {
    if (!ReadReplayFile(o.replayPath, replay, error)) return false;
    const std::string& file = o.replayPath;
    // What the replay cannot reproduce, said plainly; --replay-anyway plays it all the same.
    std::vector<std::string> differences;
    if (replay.gameVersion != GameVersion())
        differences.push_back("it was recorded by sixer " + replay.gameVersion + ", this is sixer " +
                              GameVersion());
    const std::string design = GameDataFilePath(o.contentDir);
    // A hash of 0 stands for a design file that could not be read, so the message says "missing"
    // instead of printing zeros.
    if (const uint64_t hash = DesignFileHash(design); hash != replay.designHash)
        differences.push_back("it was recorded with design data " + HashText(replay.designHash) + ", and " +
                              design + " is " + (hash ? HashText(hash) : std::string("missing")));
    if (!replay.reloads.empty())
        differences.push_back("the design data was reloaded live at frame " +
                              std::to_string(replay.reloads[0].first) + ", which a replay does not repeat");
    for (const std::string& d : differences) {
        if (!o.replayAnyway) {
            error = file + ": not replayed: " + d + " (--replay-anyway plays it all the same)";
            return false;
        }
        std::fprintf(stderr, "sixer: %s: replayed all the same, though %s\n", file.c_str(), d.c_str());
    }

    // A data directory of its own: a new temporary one, or --data-dir when no game has used it.
    std::error_code ec;
    if (o.dataDirGiven) {
        for (const char* name : {"USERMODEL.sav", engine::kPreferenceFileName})
            if (fs::exists(fs::path(o.dataDir) / name, ec)) {
                error = "--data-dir " + o.dataDir + " already holds a game's " + name +
                        "; a replay starts from its own: give an empty or new directory (or no --data-dir)";
                return false;
            }
    } else {
        std::string pattern = (fs::temp_directory_path(ec) / "sixer-replay-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so pattern then holds the real path, which is
        // stored below.
        if (ec || !::mkdtemp(pattern.data())) {
            error =
                "cannot make a temporary data directory for the replay: " + std::string(std::strerror(errno));
            return false;
        }
        gTempDir = o.dataDir = pattern;
    }
    fs::create_directories(o.dataDir, ec);
    for (const auto& [has, name, bytes] :
         {std::tuple(replay.hasSave, std::string("USERMODEL.sav"), &replay.save),
          std::tuple(replay.hasPrefs, std::string(engine::kPreferenceFileName), &replay.prefs)}) {
        if (has && !engine::WriteFileAtomically((fs::path(o.dataDir) / name).string(), *bytes, error)) {
            error = "cannot set up the replay's start: " + error;
            // Leaves a directory given with --data-dir alone, since gTempDir is set only in the
            // temporary branch.
            RemoveReplayDir();
            return false;
        }
    }
    o.seed = replay.seed;
    // A window recording stores 0 as its rate, so the options get 60; Next still takes each
    // frame's length from the replay.
    o.framesPerSecond = replay.framesPerSecond > 0 ? replay.framesPerSecond : 60;
    return true;
}

// Only a reference is kept, so the replay must outlive the feed.
ReplayFeed::ReplayFeed(const Replay& replay) : replay_(replay) {
    gActiveFeed = this;
}

ReplayFeed::~ReplayFeed() {
    // A newer feed may have taken the slot, and this one must not clear it.
    if (gActiveFeed == this) gActiveFeed = nullptr;
}

ReplayFeed* ReplayFeed::Active() {
    return gActiveFeed;
}

bool ReplayFeed::Next(engine::World& world, float& dt) {
    if (frame_ >= replay_.frames) return false;
    engine::InputState& in = world.input();
    for (; screen_ < replay_.screens.size() && replay_.screens[screen_].frame <= frame_; ++screen_)
        in.SetScreenSize(replay_.screens[screen_].width, replay_.screens[screen_].height);
    // Inputs must be in frame order, as the cursor only moves forward: with inputs at frames 0, 0
    // and 2, the first call queues two, the second none and the third one.
    for (; input_ < replay_.inputs.size() && replay_.inputs[input_].frame == frame_; ++input_)
        in.Queue(replay_.inputs[input_].event);
    dt = replay_.FrameSeconds(frame_);
    ++frame_;
    return true;
}

}  // namespace app
