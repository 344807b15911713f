/*
 * Reads a whole regular file into memory under a byte limit and hands JSON text on to parseJson
 * with the path as its label. The file is opened first, then judged and read through that one
 * descriptor; a refusal is a throw, so the steps after a check can rely on it.
 */
#include "engine/scene/JsonFile.h"

#include "engine/scene/SceneError.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

[[noreturn]] void refuse(const std::filesystem::path& file, const std::string& problem) {
    throw SceneError(file.string(), "", "", problem);
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Closes the file on every way out of readTextFile, a throw from refuse included. Copying is
// deleted because two owners would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::string readTextFile(const std::filesystem::path& file, std::size_t mostBytes) {
    // Non-blocking, so that opening a FIFO does not wait for a writer; it is refused below.
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) refuse(file, "does not exist");
        refuse(file, std::string("cannot be read: ") + std::strerror(errno));
    }
    struct stat info = {};
    // Asks the open descriptor rather than the path, so the file judged here is the one read below
    // even if the path is replaced meanwhile.
    if (fstat(fd.get(), &info) != 0)
        refuse(file, std::string("cannot be read: ") + std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        refuse(file, std::string("is ") + kindOf(info.st_mode) + ", not a regular file");
    const std::string limit = std::to_string(mostBytes) + " bytes";
    if (std::size_t(info.st_size) > mostBytes)
        refuse(file, "is " + std::to_string(info.st_size) + " bytes, more than the " + limit +
                         " a file of its kind may be");
    std::string text(std::size_t(info.st_size), '\0');
    std::size_t got = 0;
    // A file that grows while it is read is still cut at the limit.
    while (true) {
        // A full buffer is not yet the end of the file: it grows until read returns 0. The one
        // byte beyond the limit tells the cases apart: with a limit of 100, a 100-byte file ends
        // with got at 100, while a 101st byte fills the buffer and is refused.
        if (got == text.size()) {
            if (text.size() > mostBytes)
                refuse(file, "grew past the " + limit + " a file of its kind may be");
            text.resize(std::min(mostBytes + 1, text.size() + 65536));
        }
        ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) refuse(file, std::string("cannot be read: ") + std::strerror(errno));
        if (n == 0) break;
        got += std::size_t(n);
    }
    text.resize(got);
    return text;
}

Json readJsonFile(const std::filesystem::path& file, std::size_t mostBytes) {
    return parseJson(readTextFile(file, mostBytes), file.string());
}

} // namespace engine
