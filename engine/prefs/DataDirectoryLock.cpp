/*
 * Claims a data directory for one process through advisory flock locks. take() makes the
 * directory, opens and locks the lock file, then writes its pid there, so a process that loses the
 * race can read who won. alsoHold() adds further files to the same claim. Each lock lasts as long
 * as its descriptor stays open, so the object keeps them all until it is destroyed.
 */
#include "engine/prefs/DataDirectoryLock.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {
namespace {

std::string quotedDirectory(const std::filesystem::path& path) {
    std::string out = "'";
    out += path.string();
    out += '\'';
    return out;
}

// The pid the holder wrote, or empty when it has not written it yet.
std::string holderOf(int fd) {
    // Reads at most 31 bytes, and "1234\n" comes back as "1234". A failed read also gives an empty
    // string.
    char text[32] = {};
    ssize_t n = pread(fd, text, sizeof text - 1, 0);
    std::string pid = n > 0 ? std::string(text, std::size_t(n)) : std::string();
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' '))
        pid.pop_back();
    return pid;
}

} // namespace

std::unique_ptr<DataDirectoryLock> DataDirectoryLock::take(const std::filesystem::path& directory,
                                                           std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    // An existing directory is no error, so only ec tells failure.
    if (ec) {
        error =
            "cannot create the data directory " + quotedDirectory(directory) + ": " + ec.message();
        return nullptr;
    }
    const std::filesystem::path file = directory / kFileName;
    // There is no O_TRUNC, since opening comes before locking and would wipe the holder's pid.
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor, and the lock
    // with it.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "cannot lock the data directory " + quotedDirectory(directory) + ": " +
                quotedDirectory(file) + ": " +
                (errno == ELOOP ? std::string("it is a symbolic link; remove it")
                                : std::string(std::strerror(errno)));
        return nullptr;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because pread and close may overwrite errno.
        int reason = errno;
        std::string holder = reason == EWOULDBLOCK ? holderOf(fd) : std::string();
        ::close(fd);
        if (reason != EWOULDBLOCK) {
            error = "cannot lock the data directory " + quotedDirectory(directory) + ": " +
                    std::strerror(reason);
            return nullptr;
        }
        error = "the data directory " + quotedDirectory(directory) +
                " is in use by another game (" +
                (holder.empty() ? std::string("a process starting up") : "pid " + holder) +
                "); give another --data-dir, or wait until it ends";
        return nullptr;
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    // Written only once the lock is held. Without the truncation, "99\n" over "12345\n" would
    // leave "99\n45\n".
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) != ssize_t(pid.size())) {
        error = "cannot write " + quotedDirectory(file) + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<DataDirectoryLock>(new DataDirectoryLock(fd));
}

// Call it once per file, before SQLite opens it: a second flock through a new descriptor conflicts
// even within one process, and the close on failure would drop this process's fcntl locks on the
// file.
bool DataDirectoryLock::alsoHold(const std::filesystem::path& file, std::string& error) {
    // Read-only is enough for flock, and leaves refusing a read-only store to the store.
    int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open " + quotedDirectory(file) + ": " + std::strerror(errno);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int reason = errno;
        ::close(fd);
        std::error_code ec;
        std::filesystem::path real = std::filesystem::canonical(file, ec);
        error = quotedDirectory(file) +
                (reason == EWOULDBLOCK
                     ? " is in use by another game" +
                           (!ec && real != file
                                ? " (it is " + quotedDirectory(real) + ", shared through a link)"
                                : std::string()) +
                           "; give another --data-dir, or wait until it ends"
                     : ": cannot lock it: " + std::string(std::strerror(reason)));
        return false;
    }
    // Kept open, as closing it would release the lock.
    held_.push_back(fd);
    return true;
}

// Closing any descriptor of a file drops the process's fcntl locks on it, so this must not run
// while the store is open.
DataDirectoryLock::~DataDirectoryLock() {
    // Closing lets the locks go; the files stay for the next game. The store's own fcntl locks
    // are SQLite's and are gone by now: the lock outlives the store.
    for (int fd : held_)
        ::close(fd);
    ::close(fd_);
}

} // namespace engine
