#include "tests/render/XvfbDisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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
    if (pipe(fds) != 0) {
        problem_ = "no pipe for Xvfb";
        return;
    }
    std::string fd = std::to_string(fds[1]);
    const char* argv[] = {kXvfb,          "-displayfd", fd.c_str(), "-screen",  "0",
                          "1920x1200x24", "-nolisten",  "tcp",      "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int failed = posix_spawn(&pid_, kXvfb, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (failed) {
        pid_ = -1;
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
}

XvfbDisplay::~XvfbDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

} // namespace render_test
