/*
 * Collects analytics rows in memory and has one writer thread insert them into an SQLite file, a
 * transaction per batch. write() stamps a row and queues it under the mutex; the end-of-frame
 * hook, flush() or close() sets a flag and wakes loop(), which swaps the queue out and commits it
 * with the lock released. The counters enqueued_ and written_ let flush() wait for the rows it
 * found queued. open() starts the writer and passes it the database handle, which loop() closes
 * when it ends.
 */
#include "sdk/core/AnalyticsSink.h"

#include "engine/core/Log.h"
#include "engine/prefs/DamagedFile.h"

#include <sqlite3.h>

namespace sdk {
namespace {

constexpr int kApplicationId = 0x48454556; // "HEEV": marks the file as our events file
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, frame INTEGER NOT NULL, "
    "t REAL NOT NULL, rt REAL NOT NULL, service TEXT NOT NULL, name TEXT NOT NULL, "
    "params TEXT NOT NULL)";

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

int queryInt(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    // Stays -1 when the query fails or gives no row. That equals neither 0 nor the application id,
    // so openEvents takes such a file for one that is not ours.
    int value = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        value = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return value;
}

// SQLite's quick check of the file: "ok" for a sound one, else what it found.
std::string quickCheck(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    std::string verdict = "the check could not run";
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr) == SQLITE_OK) {
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            verdict = text ? text : "";
        } else {
            verdict = sqlite3_errmsg(db);
        }
    } else {
        verdict = sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    return verdict;
}

// Opens the file as our events file: an empty file becomes one; a file that is not ours, or a
// damaged one, is refused with `unusable` set.
sqlite3* openEvents(const std::filesystem::path& file, std::string& error, bool& unusable) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 200);
        // Opening is lazy in SQLite: a file that is no database is noticed at the first query, not
        // by sqlite3_open_v2.
        int id = queryInt(db, "PRAGMA application_id");
        int objects = queryInt(db, "SELECT count(*) FROM sqlite_schema");
        // Id 0 is SQLite's default, so it takes an empty schema as well to tell a new file from
        // another program's database, which must not be claimed.
        if (id == 0 && objects == 0)
            rc = exec(db, ("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str()) &&
                         exec(db, kSchema)
                     ? SQLITE_OK
                     : SQLITE_ERROR;
        else if (id != kApplicationId)
            rc = SQLITE_NOTADB;
        else if (std::string verdict = quickCheck(db); verdict != "ok") {
            error = "damaged (" + verdict + ")";
            rc = SQLITE_CORRUPT;
        } else if (!exec(db, kSchema))
            rc = SQLITE_ERROR;
        if (rc == SQLITE_OK &&
            !(exec(db, "PRAGMA journal_mode=WAL") && exec(db, "PRAGMA synchronous=NORMAL")))
            rc = SQLITE_ERROR;
    }
    if (rc == SQLITE_OK) return db;
    // The low byte is the primary result code; extended codes keep their detail above it, as in
    // 267 & 0xff = 11, SQLITE_CORRUPT. Other failures leave `unusable` false, and open() then does
    // not move the file.
    unusable = (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT;
    if ((rc & 0xff) == SQLITE_NOTADB) error = "not an events file";
    // The message belongs to the handle, so it is copied before the close. SQLite can give a
    // handle even when opening fails, and that one has to be closed too.
    if (error.empty()) error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return nullptr;
}

} // namespace

AnalyticsSink::AnalyticsSink(engine::World& world)
    : world_(world), mainThread_(std::this_thread::get_id()) {
    // The world's clock is read on the main thread; this copy is what rows written from other
    // threads are stamped with.
    world.onPhase(engine::FramePhase::Input, [this] {
        std::lock_guard lock(mutex_);
        stamp_ = {world_.clock().frame, world_.clock().game, world_.clock().real};
    });
    world.onPhase(engine::FramePhase::EndOfFrame, [this] {
        {
            std::lock_guard lock(mutex_);
            // A frame without rows leaves the writer asleep.
            if (queued_.empty()) return;
            frameEnded_ = true;
        }
        wake_.notify_one();
    });
}

AnalyticsSink::~AnalyticsSink() {
    close();
}

bool AnalyticsSink::open(const std::filesystem::path& file) {
    close();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    bool unusable = false;
    sqlite3* db = openEvents(file, error, unusable);
    if (!db && unusable) {
        std::string why = error;
        if (auto aside = engine::setAsideDamagedFile(file, error)) {
            engine::log::error(file.string() + ": " + why + "; set aside as " +
                               aside->filename().string());
            // openEvents asks SQLite for a message only when `error` is empty, so old text would
            // hide the reason of a second failure.
            error.clear();
            db = openEvents(file, error, unusable);
        }
    }
    if (!db) {
        engine::log::error(file.string() + ": analytics are not kept: " + error);
        return false;
    }
    std::lock_guard lock(mutex_);
    path_ = file;
    // An earlier close() leaves this true, and a new writer would then stop after its first pass.
    // It is reset before the thread starts.
    stopping_ = false;
    writer_ = std::thread([this, db] { loop(db); });
    open_ = true;
    return true;
}

void AnalyticsSink::write(std::string_view service, std::string_view name,
                          const nlohmann::ordered_json& params) {
    if (!open_) return;
    // Serialised before the lock is taken, to keep the locked part short. Invalid UTF-8 is
    // replaced, where the default handler would throw.
    std::string text =
        params.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::lock_guard lock(mutex_);
    // Checked again under the lock, because close() may have run since the first check. No row can
    // then join the queue after the writer is told to stop.
    if (!open_) return;
    Stamp s = stamp_;
    if (std::this_thread::get_id() == mainThread_)
        s = {world_.clock().frame, world_.clock().game, world_.clock().real};
    queued_.push_back(
        {s.frame, s.t, s.rt, std::string(service), std::string(name), std::move(text)});
    ++enqueued_;
}

void AnalyticsSink::flush() {
    std::unique_lock lock(mutex_);
    if (!open_) return;
    // Rows queued after this point are not waited for, so other threads that keep writing cannot
    // hold up the caller.
    std::uint64_t target = enqueued_;
    frameEnded_ = true;
    wake_.notify_one();
    committed_.wait(lock, [&] { return written_ >= target; });
}

void AnalyticsSink::close() {
    {
        std::lock_guard lock(mutex_);
        if (!open_) return;
        open_ = false;
        stopping_ = true;
    }
    wake_.notify_one();
    // Joined without the mutex, which the writer needs to take the last rows and finish.
    writer_.join();
    writer_ = std::thread();
}

void AnalyticsSink::loop(void* handle) {
    auto* db = static_cast<sqlite3*>(handle);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v3(db,
                       "INSERT INTO events(frame, t, rt, service, name, params) "
                       "VALUES (?, ?, ?, ?, ?, ?)",
                       -1, SQLITE_PREPARE_PERSISTENT, &insert, nullptr);
    std::vector<Row> batch;
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || frameEnded_; });
        frameEnded_ = false;
        // The batch is empty here, so the queue gets an empty vector back and writers wait for a
        // swap, not for the disk.
        batch.swap(queued_);
        bool last = stopping_;
        lock.unlock();
        if (!batch.empty()) {
            bool ok = exec(db, "BEGIN");
            for (const Row& r : batch) {
                if (!ok) break;
                sqlite3_bind_int64(insert, 1, std::int64_t(r.frame));
                sqlite3_bind_double(insert, 2, r.t);
                sqlite3_bind_double(insert, 3, r.rt);
                // SQLITE_STATIC makes SQLite use the strings in place; they live in the batch,
                // which is cleared after the last step.
                sqlite3_bind_text(insert, 4, r.service.data(), int(r.service.size()),
                                  SQLITE_STATIC);
                sqlite3_bind_text(insert, 5, r.name.data(), int(r.name.size()), SQLITE_STATIC);
                sqlite3_bind_text(insert, 6, r.params.data(), int(r.params.size()), SQLITE_STATIC);
                ok = sqlite3_step(insert) == SQLITE_DONE;
                sqlite3_reset(insert);
            }
            if (ok) ok = exec(db, "COMMIT");
            if (!ok) {
                // Logged from here, not the main thread: the log and its sinks are thread-safe.
                engine::log::error(path_.string() + ": analytics rows lost: " + sqlite3_errmsg(db));
                exec(db, "ROLLBACK");
            }
        }
        lock.lock();
        // Rows of a failed transaction count as well, otherwise flush() would wait for them
        // forever.
        written_ += batch.size();
        batch.clear();
        committed_.notify_all();
        // `last` was read together with the swap. If close() comes during the commit it is still
        // false, and another pass takes the remaining rows.
        if (last && queued_.empty()) break;
    }
    lock.unlock();
    sqlite3_finalize(insert);
    sqlite3_close_v2(db);
}

} // namespace sdk
