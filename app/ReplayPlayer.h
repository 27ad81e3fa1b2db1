#pragma once
// Plays a replay back: the run it recorded, frame for frame, from its own start state on a data
// directory of its own, so the player's save is never touched.
#include <string>

#include "app/CommandLine.h"
#include "app/Replay.h"
#include "engine/scene/World.h"

namespace app {

// Reads the replay `options.replayPath` names and checks it against this game: the same version
// and design data (else refused, saying which, unless --replay-anyway), no live reload. Then
// makes its data directory (a new temporary one, or --data-dir when that holds no game yet), puts
// the start state in it and sets the options to the replay's seed and frame rate. False with
// `error` when the replay cannot be played.
bool PrepareReplay(Options& options, Replay& replay, std::string& error);
// The temporary data directory PrepareReplay made (empty: none), removed with RemoveReplayDir.
const std::string& ReplayTempDir();
void RemoveReplayDir();

// The frames of a replay, one at a time: each queues the inputs its frame applied and sets the
// screen size it had.
class ReplayFeed {
  public:
    explicit ReplayFeed(const Replay& replay);
    ~ReplayFeed();
    ReplayFeed(const ReplayFeed&) = delete;
    ReplayFeed& operator=(const ReplayFeed&) = delete;

    // The playback of this run, for the window's loop (nullptr: none).
    static ReplayFeed* Active();

    // Readies the next frame and gives its length; false when the replay is over.
    bool Next(engine::World& world, float& dt);
    long frame() const { return frame_; }
    const Replay& replay() const { return replay_; }

  private:
    const Replay& replay_;
    long frame_ = 0;
    size_t input_ = 0, screen_ = 0;
};

}  // namespace app
