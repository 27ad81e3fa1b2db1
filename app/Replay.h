#pragma once
// A replay: what it takes to play a run again frame for frame. The game is deterministic, so that
// is the start (the game's version, the design data's hash, the seed, the saved progress and the
// preferences as they were) and then every frame's length and every input the frames applied,
// each with its frame number. A replay covers a run from its start to the end of one round.
//
// The file is text, one item a line, ending with a checksum of everything before it:
//
//   sixer-replay 1
//   game 0.1.0 100
//   design 0f3a...          FNV-1a 64 of the design file's bytes
//   seed 1
//   frame-rate 60           or "window": every frame's length follows in "dt" lines
//   round 2                 the round it ends with (1 for the first)
//   save <base64>           the progress record's file as it was at the start ("-": none)
//   prefs <base64>          the preferences' file likewise
//   frames 1234
//   dt 16667*3 16702 ...    window runs only: frame lengths in microseconds, "*N" repeats
//   screen 0 1080 1920      the game's screen size from that frame on
//   in 120 down 540 960 touch
//   in 121 up 540 960
//   in 300 key-down f
//   in 301 touch 1 moved 100 200
//   reload 450 <hash>       the design data was reloaded live at that frame (a replay cannot)
//   check <hash>            FNV-1a 64 of every byte before this line
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace app {

inline constexpr int kReplayFormat = 1;
// The most a replay file may hold (a round of hours in the window is far less).
inline constexpr size_t kMaxReplayBytes = 64u << 20;
// The longest a replay may run, in frames (a day at 1000 frames a second).
inline constexpr long kMaxReplayFrames = 86'400'000;

struct ReplayInput {
    long frame = 0;
    engine::InputEvent event;
};

struct ReplayScreen {
    long frame = 0;
    int width = 0, height = 0;
};

struct Replay {
    std::string gameVersion;  // "0.1.0 100": the version and its code
    uint64_t designHash = 0;
    uint32_t seed = 1;
    int framesPerSecond = 60;  // 0: every frame's length is in `frameMicros`
    int round = 0;
    bool hasSave = false, hasPrefs = false;
    std::string save;  // the files' bytes
    std::string prefs;
    long frames = 0;
    std::vector<uint32_t> frameMicros;  // window runs: one per frame
    std::vector<ReplayScreen> screens;
    std::vector<ReplayInput> inputs;  // in frame order, as applied
    std::vector<std::pair<long, uint64_t>> reloads;

    // A frame's length in seconds, as the run had it.
    float FrameSeconds(long frame) const;
};

// The version string a replay records: "VERSION CODE".
std::string GameVersion();
// FNV-1a 64 of some bytes.
uint64_t Fnv1a64(std::string_view bytes);
// A window frame's length as recorded: whole microseconds (at least 1), so it is kept exactly.
uint32_t FrameMicros(float seconds);
float MicrosSeconds(uint32_t micros);

// The file's text.
std::string WriteReplay(const Replay& replay);
// False with `error` ("FILE:LINE: what") when the text is not a whole, unchanged replay.
bool ParseReplay(std::string_view text, const std::string& source, Replay& out, std::string& error);
// Reads and parses a file (at most kMaxReplayBytes).
bool ReadReplayFile(const std::string& path, Replay& out, std::string& error);

}  // namespace app
