#pragma once
// Helpers for the store's tests: a fresh directory, whole-file reads, the log's error lines and
// a plain SQLite connection to look at or lock a store from outside.
#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace prefs_test {

using testing_support::TempDir;

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Collects the error lines of the engine log while it lives.
class ErrorLog {
public:
    ErrorLog() {
        id_ = engine::log::addSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) lines.emplace_back(text);
        });
    }
    ~ErrorLog() { engine::log::removeSink(id_); }
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    std::vector<std::string> lines;

private:
    int id_;
};

// A second connection to a store file; exec() returns SQLite's result code.
class SqliteConnection {
public:
    explicit SqliteConnection(const std::filesystem::path& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    ~SqliteConnection() { sqlite3_close_v2(db_); }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    int exec(const std::string& sql) {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

} // namespace prefs_test
