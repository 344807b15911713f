#include "engine/prefs/PreferenceFile.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

// Marks the file as ours, so that a foreign database at the same path is not taken for a store.
constexpr int kApplicationId = 0x48554E54; // "HUNT"
constexpr int kSchemaVersion = 1;
// Long enough to ride out a short lock by another connection, short enough not to stall a frame.
constexpr int kBusyTimeoutMs = 200;
// How long opening keeps retrying a store that another process is creating or writing.
constexpr auto kOpenRetryFor = std::chrono::seconds(3);

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct Problem {
    PreferenceFile::Status status;
    std::string error;
};
using Check = std::optional<Problem>;

Problem sqliteProblem(sqlite3* db, int rc, std::string_view doing) {
    int primary = rc & 0xff;
    bool damaged = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
    bool busy = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    return {damaged ? PreferenceFile::Status::Damaged
                    : (busy ? PreferenceFile::Status::Busy : PreferenceFile::Status::Failed),
            std::string(doing) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))};
}

Problem damaged(std::string error) {
    return {PreferenceFile::Status::Damaged, std::move(error)};
}

int prepare(sqlite3* db, const char* sql, SqliteStatement& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return rc;
}

std::string columnText(sqlite3_stmt* statement, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

// Runs a statement that yields one integer (a pragma or a count).
Check queryInt(sqlite3* db, const char* sql, int& out) {
    SqliteStatement statement;
    int rc = prepare(db, sql, statement);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) return sqliteProblem(db, rc, "reading the store's header");
    out = sqlite3_column_int(statement.get(), 0);
    return std::nullopt;
}

Check checkIntegrity(sqlite3* db) {
    SqliteStatement statement;
    int rc = prepare(db, "PRAGMA quick_check(1)", statement);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) return sqliteProblem(db, rc, "checking the file");
    std::string verdict = columnText(statement.get(), 0);
    if (verdict != "ok") return damaged("integrity check failed: " + verdict);
    return std::nullopt;
}

enum class Contents { Empty, Store };

// An empty file becomes a store; a database of any other shape is damaged, never reused.
Check inspectContents(sqlite3* db, Contents& contents) {
    int applicationId = 0, version = 0, objects = 0;
    if (auto problem = queryInt(db, "PRAGMA application_id", applicationId)) return problem;
    if (auto problem = queryInt(db, "PRAGMA user_version", version)) return problem;
    if (auto problem = queryInt(db, "SELECT count(*) FROM sqlite_schema", objects)) return problem;
    if (applicationId == 0 && version == 0 && objects == 0) {
        contents = Contents::Empty;
        return std::nullopt;
    }
    if (applicationId != kApplicationId || version != kSchemaVersion)
        return damaged("not a preferences store (application id " + std::to_string(applicationId) +
                       ", version " + std::to_string(version) + ")");
    contents = Contents::Store;
    return std::nullopt;
}

Check exec(sqlite3* db, const char* sql, std::string_view doing) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return sqliteProblem(db, rc, doing);
    return std::nullopt;
}

// The write-ahead log commits atomically; synchronous=FULL makes each commit durable as well.
// With a commit a frame the log would reach SQLite's default of 1000 pages (4 MB) and stay that
// big: folding it into the file every kCheckpointPages commits (on the committing thread, the
// writer's, never the frame's) keeps it near 130 KB, and the size limit trims it back after a
// checkpoint that a long reader let it outgrow.
constexpr int kCheckpointPages = 32;
constexpr int kMostLogBytes = 256 * 1024;

Check configureJournal(sqlite3* db) {
    const std::string sql = "PRAGMA journal_mode=WAL;PRAGMA synchronous=FULL;"
                            "PRAGMA wal_autocheckpoint=" +
                            std::to_string(kCheckpointPages) +
                            ";PRAGMA journal_size_limit=" + std::to_string(kMostLogBytes) + ";";
    return exec(db, sql.c_str(), "choosing the journal");
}

Check createSchema(sqlite3* db) {
    const std::string schema =
        "CREATE TABLE prefs(name TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
        "PRAGMA application_id=" +
        std::to_string(kApplicationId) + ";PRAGMA user_version=" + std::to_string(kSchemaVersion) +
        ";";
    return exec(db, schema.c_str(), "creating the store");
}

// Rewriting the version in place is a real write: a file, log or index that cannot be written
// shows here, at start, rather than as a lost save at the end of the run.
Check proveWritable(sqlite3* db) {
    const std::string probe = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
    return exec(db, probe.c_str(), "writing to the store");
}

// Looks at the file and makes it a store when it is empty, all under one write lock, so that
// two processes starting at once never both create the table, and never take a store that the
// other is half-way through creating for a damaged file.
Check checkOrCreate(sqlite3* db) {
    if (auto problem = exec(db, "BEGIN IMMEDIATE", "locking the store")) return problem;
    Contents contents = Contents::Empty;
    Check problem = checkIntegrity(db);
    if (!problem) problem = inspectContents(db, contents);
    if (!problem) problem = contents == Contents::Empty ? createSchema(db) : proveWritable(db);
    if (!problem) problem = exec(db, "COMMIT", "creating the store");
    if (problem) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return problem;
}

// Runs `attempt` again while another connection keeps the file busy, for a bounded time.
template <class Attempt>
Check retryWhileBusy(Attempt attempt) {
    const auto deadline = std::chrono::steady_clock::now() + kOpenRetryFor;
    while (true) {
        Check problem = attempt();
        if (!problem || problem->status != PreferenceFile::Status::Busy ||
            std::chrono::steady_clock::now() >= deadline)
            return problem;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

using Values = std::vector<std::pair<std::string, PreferenceValue>>;

Check loadValues(sqlite3* db, Values& values) {
    SqliteStatement statement;
    int rc = prepare(db, "SELECT name, value FROM prefs", statement);
    if (rc == SQLITE_ERROR)
        return damaged(std::string("no preferences table: ") + sqlite3_errmsg(db));
    if (rc != SQLITE_OK) return sqliteProblem(db, rc, "reading the store");
    sqlite3_stmt* row = statement.get();
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return damaged("a key that is not text");
        std::string key = columnText(row, 0);
        switch (sqlite3_column_type(row, 1)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 number = sqlite3_column_int64(row, 1);
            if (number < INT32_MIN || number > INT32_MAX)
                return damaged("key '" + key + "' holds an integer beyond 32 bits");
            values.emplace_back(std::move(key), static_cast<std::int32_t>(number));
            break;
        }
        case SQLITE_TEXT:
            values.emplace_back(std::move(key), columnText(row, 1));
            break;
        default:
            return damaged("key '" + key + "' holds neither an integer nor a string");
        }
    }
    if (rc != SQLITE_DONE) return sqliteProblem(db, rc, "reading the store");
    return std::nullopt;
}

// Why no file can be made in `dir`, or empty when one can.
std::string refusesNewFiles(const std::filesystem::path& dir) {
    const std::filesystem::path probe = dir / (".hunt-probe-" + std::to_string(getpid()));
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return "";
}

// SQLite says only "unable to open database file" when it cannot make the log and its index
// beside the store: a directory that takes no new files is named, with the system's reason.
PreferenceFileOpening failure(Problem problem, const std::filesystem::path& path) {
    PreferenceFileOpening opening;
    opening.status = problem.status;
    opening.error = std::move(problem.error);
    if (problem.status == PreferenceFile::Status::Failed) {
        const std::filesystem::path dir = path.parent_path().empty() ? "." : path.parent_path();
        if (std::string why = refusesNewFiles(dir); !why.empty())
            opening.error = "the directory '" + dir.string() + "' takes no new files (" + why +
                            "; read-only or immutable?), and the store needs its -wal and -shm "
                            "files there: " +
                            opening.error;
    }
    return opening;
}

} // namespace

void SqliteStatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

PreferenceFile::PreferenceFile(std::filesystem::path path, sqlite3* db)
    : path_(std::move(path)), db_(db) {}

PreferenceFile::~PreferenceFile() {
    begin_.reset();
    put_.reset();
    commit_.reset();
    rollback_.reset();
    sqlite3_close_v2(db_);
}

PreferenceFileOpening PreferenceFile::open(const std::filesystem::path& path) {
    // SQLite would open a store whose log cannot be written and fail at the first commit.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::string file = path.native() + suffix;
        if (access(file.c_str(), F_OK) == 0 && access(file.c_str(), W_OK) != 0)
            return failure({Status::Failed, "'" + file + "' is not writable"}, path);
    }
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) return failure(sqliteProblem(db.get(), rc, "cannot open the file"), path);
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // Until the file proves to be ours, closing must not fold its log into it: a damaged file
    // is set aside as it was found.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    if (sqlite3_db_readonly(db.get(), "main") == 1)
        return failure({Status::Failed, "the file is read-only"}, path);

    PreferenceFileOpening opening;
    if (auto problem = retryWhileBusy([&] { return checkOrCreate(db.get()); }))
        return failure(*problem, path);
    if (auto problem = retryWhileBusy([&] { return configureJournal(db.get()); }))
        return failure(*problem, path);
    if (auto problem = loadValues(db.get(), opening.values)) return failure(*problem, path);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    std::unique_ptr<PreferenceFile> file(new PreferenceFile(path, db.release()));
    const std::pair<SqliteStatement*, const char*> statements[] = {
        {&file->begin_, "BEGIN IMMEDIATE"},
        {&file->put_, "INSERT INTO prefs(name, value) VALUES(?1, ?2)"
                      " ON CONFLICT(name) DO UPDATE SET value = excluded.value"},
        {&file->commit_, "COMMIT"},
        {&file->rollback_, "ROLLBACK"},
    };
    for (auto [statement, sql] : statements) {
        rc = prepare(file->db_, sql, *statement);
        if (rc != SQLITE_OK)
            return failure(sqliteProblem(file->db_, rc, "preparing the store"), path);
    }
    opening.status = Status::Opened;
    opening.file = std::move(file);
    return opening;
}

bool PreferenceFile::run(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc == SQLITE_DONE) return true;
    error_ = sqlite3_errmsg(db_);
    return false;
}

bool PreferenceFile::begin() {
    return run(begin_.get());
}

bool PreferenceFile::put(std::string_view key, const PreferenceValue& value) {
    sqlite3_stmt* statement = put_.get();
    sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(statement, 2, *number);
    } else {
        const auto& text = std::get<std::string>(value);
        sqlite3_bind_text64(statement, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    return run(statement);
}

bool PreferenceFile::commit() {
    return run(commit_.get());
}

void PreferenceFile::rollback() {
    if (!sqlite3_get_autocommit(db_)) {
        sqlite3_step(rollback_.get());
        sqlite3_reset(rollback_.get());
    }
}

} // namespace engine
