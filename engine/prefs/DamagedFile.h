#pragma once
// Moves an unreadable store out of the way, keeping it next to where it was for inspection.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Renames `file` to "<file>.damaged-<UTC time>" (with "-2", "-3"... when taken), together with
// its SQLite side files ("-wal", "-shm", "-journal") under the same new name, so the copy stays
// whole. Returns the new name, or nothing with the reason in `error`.
std::optional<std::filesystem::path> setAsideDamagedFile(const std::filesystem::path& file,
                                                         std::string& error);

} // namespace engine
