#pragma once
// A data directory belongs to one running game: two games sharing one would each keep their own
// balance and the last to write would win. The lock is an flock on "hunt.lock" in the directory,
// which holds the pid of the game that has it; the kernel lets it go when that process ends,
// however it ends. The lock file is never a symbolic link (the pid would land on its target),
// and the store file is locked as well, so two directories sharing one store through a link are
// refused too.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class DataDirectoryLock {
public:
    // Takes the directory (creating it when missing) for as long as the lock lives. Returns null
    // with `error` naming the directory, and the holder's pid when another game has it.
    static std::unique_ptr<DataDirectoryLock> take(const std::filesystem::path& directory,
                                                   std::string& error);
    // Holds `file` (following links, creating it empty when missing) for as long as the lock
    // lives. False with `error` naming it when another game holds it or it cannot be opened.
    bool alsoHold(const std::filesystem::path& file, std::string& error);
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    static constexpr const char* kFileName = "hunt.lock";

private:
    explicit DataDirectoryLock(int fd) : fd_(fd) {}
    int fd_;
    std::vector<int> held_;
};

} // namespace engine
