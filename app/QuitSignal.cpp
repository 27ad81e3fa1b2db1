#include "app/QuitSignal.h"

#include <signal.h>

#include <atomic>

namespace app {

namespace {

// Any thread may take the signal, so the flag is a lock-free atomic rather than a sig_atomic_t.
std::atomic<int> g_quitSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void OnQuitSignal(int signal) {
    if (g_quitSignal.exchange(signal) == 0) return;
    // Asked twice: the default action, delivered when this handler returns.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
}

}  // namespace

void CatchQuitSignals() {
    // A reader that goes away (`sixer ... 2>&1 | head`) must not end the game mid-round without its
    // saves: writes to it fail instead, and the game plays on.
    signal(SIGPIPE, SIG_IGN);
    // A file size limit (ulimit -f) fails the write, which is reported, instead of ending the game.
    signal(SIGXFSZ, SIG_IGN);
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // SIGINT and SIGTERM whatever was inherited: a shell script's background job starts with SIGINT
    // ignored, and a game that could not be asked to quit gets killed instead, losing what it had not
    // stored. An ignored SIGHUP stays ignored: that is what nohup asks for.
    for (const int signal : kQuitSignals) {
        struct sigaction old {};
        if (signal == SIGHUP && sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

void RestoreQuitSignals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : kQuitSignals) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == OnQuitSignal)
            sigaction(signal, &action, nullptr);
    }
}

int QuitSignal() {
    return g_quitSignal.load(std::memory_order_relaxed);
}

const char* QuitSignalName(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
    }
    return "a signal";
}

}  // namespace app
