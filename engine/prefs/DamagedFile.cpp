/*
 * Gives a store and its side files one unused name beside the original. The name is settled before
 * anything moves, and the first rename that fails ends the work with its reason in error.
 */
#include "engine/prefs/DamagedFile.h"

#include <chrono>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSideFileSuffixes[] = {"-wal", "-shm", "-journal"};

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
    return fs::path(file.native() + std::string(suffix));
}

bool present(const fs::path& file) {
    std::error_code ec;
    // Does not follow links, so a dangling link still counts as present. So does a path whose
    // status cannot be read, since only a definite not-found counts as absent.
    return fs::symlink_status(file, ec).type() != fs::file_type::not_found;
}

std::string utcTimestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// A name free for the file and for each of its side files.
fs::path freeAsideName(const fs::path& file) {
    const std::string base = file.native() + ".damaged-" + utcTimestamp();
    for (int attempt = 1;; ++attempt) {
        fs::path candidate(attempt == 1 ? base : base + "-" + std::to_string(attempt));
        // Side names are checked as well, because a POSIX rename silently replaces a file already
        // at the target.
        bool taken = present(candidate);
        for (const char* suffix : kSideFileSuffixes)
            taken = taken || present(withSuffix(candidate, suffix));
        if (!taken) return candidate;
    }
}

bool move(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return true;
    error = "cannot rename '" + from.string() + "' to '" + to.string() + "': " + ec.message();
    return false;
}

} // namespace

std::optional<fs::path> setAsideDamagedFile(const fs::path& file, std::string& error) {
    fs::path aside = freeAsideName(file);
    // Side files first: a log left behind could otherwise be replayed into the fresh store.
    for (const char* suffix : kSideFileSuffixes) {
        fs::path side = withSuffix(file, suffix);
        // Side files that do not exist are skipped.
        if (present(side) && !move(side, withSuffix(aside, suffix), error)) return std::nullopt;
    }
    // The store itself goes last, so when a side file cannot be moved it is still at its old path.
    if (!move(file, aside, error)) return std::nullopt;
    return aside;
}

} // namespace engine
