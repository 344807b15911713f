#pragma once
// The SQLite file behind the preferences store: checks that a file is one of ours, loads its
// rows, and commits batches of changed keys in single transactions.
#include "engine/prefs/PreferenceStore.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct PreferenceFileOpening;

struct SqliteStatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteStatementFinalizer>;

class PreferenceFile {
public:
    // Damaged: the file exists but is not a readable store (garbage, corrupt, foreign schema).
    // Failed: the file cannot be used at all (not writable, I/O error).
    // Busy: another connection held the file locked for longer than opening waits.
    enum class Status { Opened, Damaged, Failed, Busy };

    static PreferenceFileOpening open(const std::filesystem::path& path);
    ~PreferenceFile();
    PreferenceFile(const PreferenceFile&) = delete;
    PreferenceFile& operator=(const PreferenceFile&) = delete;

    // A batch: every put between begin and commit lands together or not at all. After a failed
    // step call rollback; lastError() says what went wrong.
    bool begin();
    bool put(std::string_view key, const PreferenceValue& value);
    bool commit();
    void rollback();
    const std::string& lastError() const { return error_; }

    const std::filesystem::path& path() const { return path_; }

private:
    PreferenceFile(std::filesystem::path path, sqlite3* db);
    bool run(sqlite3_stmt* statement);

    std::filesystem::path path_;
    sqlite3* db_;
    SqliteStatement begin_;
    SqliteStatement put_;
    SqliteStatement commit_;
    SqliteStatement rollback_;
    std::string error_;
};

struct PreferenceFileOpening {
    PreferenceFile::Status status = PreferenceFile::Status::Failed;
    std::unique_ptr<PreferenceFile> file;                        // set when Opened
    std::vector<std::pair<std::string, PreferenceValue>> values; // the stored keys, when Opened
    std::string error;                                           // why, when not Opened
};

} // namespace engine
