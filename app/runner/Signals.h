#pragma once
// SIGINT, SIGTERM and SIGHUP (Ctrl-C, a desktop logout, a closed terminal) end a run the way
// quitting does: the frame under way finishes, the store is flushed and the trace closed. While
// a watch lives, the first such signal is only noted; a second one ends the process at once.
// SIGPIPE is ignored meanwhile, so that writing to a closed pipe is an error the run reports.
namespace runner {

class SignalWatch {
public:
    SignalWatch();
    ~SignalWatch(); // puts the earlier handlers back
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // The signal that arrived, 0 for none yet.
    static int caught();
};

// "SIGTERM" and the like.
const char* signalName(int signal);

} // namespace runner
