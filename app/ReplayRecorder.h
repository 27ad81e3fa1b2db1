#pragma once
// Records the run as it is played, so any round can be played again (see Replay.h). The start
// state is read before the game boots; then each frame's length and each input the frame applied
// are kept in memory, in room reserved up front, so a frame allocates nothing. When a round ends
// (the meter comes back), a replay from the start to that moment goes to a writer thread, which
// keeps the last kReplaysKept of them in DATA/replays/ and the folder under kReplayFolderBytes.
//
//   ReplayRecorder recorder(setup);        // before Boot
//   recorder.Attach(world);
//   dt = recorder.BeginFrame(world, dt);   // around every Tick
//   world.Tick(dt);
//   recorder.EndFrame(world, host);
//   recorder.Finish(error);                // at exit: --record FILE, the writes finished
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/Replay.h"
#include "content/GameHost.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"

namespace app {

inline constexpr size_t kReplaysKept = 20;
inline constexpr uintmax_t kReplayFolderBytes = 32u << 20;
inline constexpr const char* kReplayFolder = "replays";
inline constexpr const char* kReplayExtension = ".sixer-replay";

// The design file's hash as a replay records it (0 when it cannot be read).
uint64_t DesignFileHash(const std::string& path);

class ReplayRecorder : public engine::InputObserver {
  public:
    struct Setup {
        std::string dataDir;
        std::string designFile;
        uint32_t seed = 1;
        int framesPerSecond = 60;  // 0: the window, whose frames differ in length
        bool keepRounds = true;    // the rounds into DATA/replays/
        std::string recordPath;    // --record FILE: the whole run, written at exit
    };

    explicit ReplayRecorder(Setup setup);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // The recorder of this run, for the window's loop and the design reload (nullptr: none).
    static ReplayRecorder* Active();

    // Hears the world's input from now on (the world must go before the recorder).
    void Attach(engine::World& world);
    // Before a frame: the length it runs with (a window frame's rounded to whole microseconds, so
    // the replay has it exactly).
    float BeginFrame(engine::World& world, float dt);
    void EndFrame(engine::World& world, content::GameHost& host);
    // The design data was reloaded live from `file`: a replay of this run cannot reproduce it.
    void NoteReload(const std::string& file);
    // F9: the current and the last round's replays and `shoot`'s screenshot into a new folder under
    // DATA/bug-reports/; its path, or empty with `error`.
    std::string SaveBugReport(const std::function<bool(const std::string& png, std::string& err)>& shoot,
                              std::string& error);
    // At exit: the unfinished round kept, --record FILE written, every write done. False with
    // `error` when --record's file could not be written.
    bool Finish(std::string& error);

    long frames() const { return frames_; }
    void OnInputApplied(const engine::InputEvent& event) override;

  private:
    Replay Snapshot(long frames, int round) const;
    void Keep(Replay replay);
    void WriterLoop();

    Setup setup_;
    Replay start_;  // the header: version, hash, seed, frame rate, start files
    std::vector<uint32_t> micros_;
    std::vector<ReplayInput> inputs_;
    std::vector<ReplayScreen> screens_;
    std::vector<std::pair<long, uint64_t>> reloads_;
    long frames_ = 0;
    int round_ = 0;  // rounds begun (the meter entered)
    bool inMeter_ = false;
    long roundStartInputs_ = 0;
    std::shared_ptr<const Replay> lastRound_;
    std::string stamp_;  // this run's name in the replays folder

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Replay> jobs_;
    bool stopping_ = false;
    bool writeWarned_ = false;  // a failed write is said once
    std::thread writer_;
};

}  // namespace app
