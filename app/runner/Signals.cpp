#include "app/runner/Signals.h"

#include <csignal>

namespace runner {
namespace {

constexpr int kWatched[] = {SIGINT, SIGTERM, SIGHUP};
volatile std::sig_atomic_t caughtSignal = 0;
struct sigaction earlier[3];
struct sigaction earlierPipe;

void note(int signal) {
    caughtSignal = signal;
}

} // namespace

SignalWatch::SignalWatch() {
    caughtSignal = 0;
    struct sigaction action = {};
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND; // the second signal finds the default: it ends the process
    for (int i = 0; i < 3; ++i)
        sigaction(kWatched[i], &action, &earlier[i]);
    // A trace piped into a program that has gone then fails as a write, which ends the run
    // with a message and the store saved, not a silent death.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &earlierPipe);
}

SignalWatch::~SignalWatch() {
    for (int i = 0; i < 3; ++i)
        sigaction(kWatched[i], &earlier[i], nullptr);
    sigaction(SIGPIPE, &earlierPipe, nullptr);
}

int SignalWatch::caught() {
    return caughtSignal;
}

const char* signalName(int signal) {
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

} // namespace runner
