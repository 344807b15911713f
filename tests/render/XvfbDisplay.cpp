#include "tests/render/XvfbDisplay.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace render_test {

namespace {
constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr int kStartMilliseconds = 10000;

// Reads the display number Xvfb writes once it accepts clients; empty on timeout or exit.
std::string readDisplayNumber(int fd) {
    std::string number;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, kStartMilliseconds) > 0) {
        char c;
        ssize_t n = read(fd, &c, 1);
        if (n <= 0) break;
        if (c == '\n') return number;
        number += c;
    }
    return {};
}

// The server gets no terminal output of ours (a reader of the test's output would wait for
// it) and ends with the test program, however the program ends.
[[noreturn]] void execXvfb(int displayFd, pid_t parent) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    std::string fd = std::to_string(displayFd);
    execl(kXvfb, kXvfb, "-displayfd", fd.c_str(), "-screen", "0", "1920x1200x24", "-nolisten",
          "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
}
} // namespace

bool XvfbDisplay::installed() {
    return access(kXvfb, X_OK) == 0;
}

XvfbDisplay::XvfbDisplay() {
    if (!installed()) {
        problem_ = std::string(kXvfb) + " is not installed (scripts/setup installs xvfb)";
        return;
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        problem_ = "no pipe for Xvfb";
        return;
    }
    pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        int writeEnd = dup(fds[1]); // without close-on-exec, for the server to write into
        execXvfb(writeEnd, parent);
    }
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        problem_ = "cannot start Xvfb";
        return;
    }
    std::string number = readDisplayNumber(fds[0]);
    close(fds[0]);
    if (number.empty()) {
        problem_ = "Xvfb did not start within " + std::to_string(kStartMilliseconds / 1000) + " s";
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // As many drawing threads as a small laptop has cores, not one per core of a build host: the
    // window tests run side by side, and the leak checker at exit has fewer threads to stop.
    setenv("LP_NUM_THREADS", "2", 0);
}

XvfbDisplay::~XvfbDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

} // namespace render_test
