#include "app/ReplayRecorder.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/persist/AtomicFile.h"
#include "engine/persist/PlayerPrefs.h"

namespace app {

namespace {

namespace fs = std::filesystem;

ReplayRecorder* gActive = nullptr;

constexpr int kMeterState = 1;  // GamePlayState METERTAP

// The most of a start file a replay takes (the game refuses larger ones itself).
constexpr uintmax_t kMaxStartFileBytes = 4u << 20;

// A regular file's bytes. Anything else in its place (a folder, a pipe, a link to a device) is left
// for the game to refuse: reading it here could block or never end.
bool ReadBytes(const std::string& path, std::string& out) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > kMaxStartFileBytes || ec) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// Local time to the second and the process, so two runs never share a name and names sort by age.
std::string RunStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return std::string(buf) + "-" + std::to_string(::getpid());
}

std::string RoundName(const std::string& stamp, int round) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", round);
    return stamp + "-round" + buf + kReplayExtension;
}

// The oldest replays go until kReplaysKept are left and they hold at most kReplayFolderBytes.
void Prune(const fs::path& folder) {
    std::error_code ec;
    std::vector<std::pair<std::string, uintmax_t>> files;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        if (!e.is_regular_file(ec) || e.path().extension() != kReplayExtension) continue;
        files.emplace_back(e.path().filename().string(), e.file_size(ec));
    }
    std::sort(files.begin(), files.end());
    uintmax_t total = 0;
    for (const auto& f : files) total += f.second;
    for (size_t i = 0;
         i + 1 < files.size() && (files.size() - i > kReplaysKept || total > kReplayFolderBytes); ++i) {
        fs::remove(folder / files[i].first, ec);
        total -= files[i].second;
    }
}

}  // namespace

uint64_t DesignFileHash(const std::string& path) {
    std::string bytes;
    return ReadBytes(path, bytes) ? Fnv1a64(bytes) : 0;
}

ReplayRecorder::ReplayRecorder(Setup setup) : setup_(std::move(setup)) {
    start_.gameVersion = GameVersion();
    start_.designHash = DesignFileHash(setup_.designFile);
    start_.seed = setup_.seed;
    start_.framesPerSecond = setup_.framesPerSecond;
    const fs::path dir(setup_.dataDir);
    start_.hasSave = ReadBytes((dir / "USERMODEL.sav").string(), start_.save);
    start_.hasPrefs = ReadBytes((dir / engine::kPreferenceFileName).string(), start_.prefs);
    // Room for a long round up front: a frame only writes into it.
    micros_.reserve(setup_.framesPerSecond > 0 ? 0 : 1u << 17);
    inputs_.reserve(1024);
    screens_.reserve(64);
    stamp_ = RunStamp();
    gActive = this;
}

ReplayRecorder::~ReplayRecorder() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
    if (gActive == this) gActive = nullptr;
}

ReplayRecorder* ReplayRecorder::Active() {
    return gActive;
}

void ReplayRecorder::Attach(engine::World& world) {
    world.input().SetObserver(this);
}

float ReplayRecorder::BeginFrame(engine::World& world, float dt) {
    const engine::InputState& in = world.input();
    if (screens_.empty() || screens_.back().width != in.screenWidth() ||
        screens_.back().height != in.screenHeight())
        screens_.push_back({frames_, in.screenWidth(), in.screenHeight()});
    if (setup_.framesPerSecond > 0) return dt;
    const uint32_t micros = FrameMicros(dt);
    micros_.push_back(micros);
    return MicrosSeconds(micros);
}

void ReplayRecorder::OnInputApplied(const engine::InputEvent& event) {
    inputs_.push_back({frames_, event});
}

void ReplayRecorder::EndFrame(engine::World& world, content::GameHost& host) {
    ++frames_;
    const bool meter = host.RoundState(world) == kMeterState;
    if (meter && !inMeter_) {
        // The meter is back: the round before it is over, from the start of the run to this frame.
        if (round_ > 0 && setup_.keepRounds) {
            Replay replay = Snapshot(frames_, round_);
            lastRound_ = std::make_shared<const Replay>(replay);
            Keep(std::move(replay));
        }
        ++round_;
        roundStartInputs_ = static_cast<long>(inputs_.size());
    }
    inMeter_ = meter;
}

void ReplayRecorder::NoteReload(const std::string& file) {
    reloads_.emplace_back(frames_, DesignFileHash(file));
}

Replay ReplayRecorder::Snapshot(long frames, int round) const {
    Replay r = start_;
    r.round = round;
    r.frames = frames;
    if (setup_.framesPerSecond <= 0) r.frameMicros.assign(micros_.begin(), micros_.begin() + frames);
    for (const ReplayScreen& s : screens_)
        if (s.frame < frames) r.screens.push_back(s);
    for (const ReplayInput& in : inputs_)
        if (in.frame < frames) r.inputs.push_back(in);
    for (const auto& reload : reloads_)
        if (reload.first <= frames) r.reloads.push_back(reload);
    return r;
}

void ReplayRecorder::Keep(Replay replay) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(replay));
    }
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: the round's replay is written here, between frames.
    stopping_ = true;
    WriterLoop();
    stopping_ = false;
#else
    // The writer starts with the first round that ends, not with the game.
    if (!writer_.joinable()) writer_ = std::thread([this] { WriterLoop(); });
#endif
    wake_.notify_one();
}

void ReplayRecorder::WriterLoop() {
    const fs::path folder = fs::path(setup_.dataDir) / kReplayFolder;
    for (;;) {
        Replay job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        std::error_code ec;
        fs::create_directories(folder, ec);
        std::string error;
        if (!engine::WriteFileAtomically((folder / RoundName(stamp_, job.round)).string(), WriteReplay(job),
                                         error)) {
            // Said once: a full disk should not fill the log as well.
            if (!writeWarned_) engine::Debug::LogWarning("replays: cannot keep the round's replay: " + error);
            writeWarned_ = true;
            continue;
        }
        Prune(folder);
    }
}

std::string ReplayRecorder::SaveBugReport(
    const std::function<bool(const std::string& png, std::string& err)>& shoot, std::string& error) {
    std::error_code ec;
    const fs::path folder = fs::absolute(setup_.dataDir, ec) / "bug-reports" /
                            RunStamp().append("-frame").append(std::to_string(frames_));
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot make " + folder.string() + ": " + ec.message();
        return {};
    }
    if (!engine::WriteFileAtomically((folder / ("current-round" + std::string(kReplayExtension))).string(),
                                     WriteReplay(Snapshot(frames_, round_)), error))
        return {};
    if (lastRound_ &&
        !engine::WriteFileAtomically((folder / ("last-round" + std::string(kReplayExtension))).string(),
                                     WriteReplay(*lastRound_), error))
        return {};
    if (!shoot((folder / "screen.png").string(), error)) return {};
    return folder.string();
}

bool ReplayRecorder::Finish(std::string& error) {
    // A round played but not finished (inputs since its meter) is kept too.
    if (setup_.keepRounds && round_ > 0 && static_cast<long>(inputs_.size()) > roundStartInputs_)
        Keep(Snapshot(frames_, round_));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
    if (setup_.recordPath.empty()) return true;
    if (!engine::WriteFileAtomically(setup_.recordPath, WriteReplay(Snapshot(frames_, round_)), error)) {
        error = "--record: " + error;
        return false;
    }
    return true;
}

}  // namespace app
