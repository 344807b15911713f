#include "app/runner/Signals.h"

#include <csignal>

namespace runner {
namespace {

constexpr int kWatched[] = {SIGINT, SIGTERM, SIGHUP};
volatile std::sig_atomic_t caughtSignal = 0;
struct sigaction earlier[3];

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
}

SignalWatch::~SignalWatch() {
    for (int i = 0; i < 3; ++i)
        sigaction(kWatched[i], &earlier[i], nullptr);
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
