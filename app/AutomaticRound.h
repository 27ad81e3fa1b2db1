#pragma once
// One round played by itself, headless, for a machine without a display: it waits for the meter,
// taps the centre, collects the reward and prints what happened (the states, the distance and the
// coins before and after).
#include "app/CommandLine.h"
#include "content/GameHost.h"

namespace app {

// The script the round follows.
extern const char* const kAutomaticRoundScript;

// Returns the exit code: 0 when the round was played, 2 when the game cannot play it yet.
int RunAutomaticRound(const Options& options, content::GameHost& host);

}  // namespace app
