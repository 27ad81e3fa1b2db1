#pragma once
// SIGTERM, SIGINT and SIGHUP end the game the way Escape does. The handler only notes the signal;
// the frame loop sees it before its next frame and stops, and the program then writes everything
// handed over to be stored, as at any other quit. A second signal while it winds down ends it at
// once.
namespace app {

// Installs the handlers, whatever the inherited disposition of SIGINT and SIGTERM (a background job
// of a shell script inherits SIGINT ignored), SIGHUP unless it was ignored (nohup), and
// ignores SIGPIPE (a closed reader of the log fails the write instead of ending the game).
void CatchQuitSignals();
// Back to the default actions (a fork's child that its parent ends).
void RestoreQuitSignals();
// The signal that asked the game to end, or 0.
int QuitSignal();
// "SIGTERM", "SIGINT" or "SIGHUP".
const char* QuitSignalName(int signal);

}  // namespace app
