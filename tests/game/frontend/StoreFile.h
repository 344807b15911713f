#pragma once
// Reads an integer key from a preferences store's file behind the open store's back, to see
// what a flush has put on disk; nothing when the file or the key cannot be read.
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

namespace frontend_test {

inline std::optional<int> intOnDisk(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<int> value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE name = ?", -1, &q, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(q) == SQLITE_ROW) value = sqlite3_column_int(q, 0);
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return value;
}

} // namespace frontend_test
