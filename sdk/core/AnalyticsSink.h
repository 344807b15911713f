#pragma once
// Where the analytics stand-ins keep what was reported, so that a user can query it later:
// an SQLite file in the data directory with one table
//
//   events(id INTEGER PRIMARY KEY, frame INTEGER, t REAL, rt REAL, service TEXT, name TEXT,
//          params TEXT)            -- params: a JSON object
//
// A write only queues the row (any thread); a writer thread commits the rows queued during a
// frame in one transaction at the frame's end, so the main thread never waits for the disk and a
// kill loses at most the frame in flight, never a committed row. A file that is not ours, or a
// damaged one, is set aside next to itself and a fresh one is made.
#include "engine/core/World.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace sdk {

class AnalyticsSink : public engine::WorldSystem {
public:
    explicit AnalyticsSink(engine::World& world);
    ~AnalyticsSink() override; // commits what is queued

    // Opens (creating) the file; false with the reason logged when it cannot be used, and the
    // sink then keeps nothing. Call from the main thread before the first write.
    bool open(const std::filesystem::path& file);
    bool isOpen() const { return open_.load(); }
    const std::filesystem::path& path() const { return path_; }

    void write(std::string_view service, std::string_view name,
               const nlohmann::ordered_json& params);
    // Waits until every row queued so far is committed (tests, quitting).
    void flush();

private:
    struct Row {
        std::uint64_t frame;
        double t, rt;
        std::string service, name, params;
    };
    struct Stamp {
        std::uint64_t frame = 0;
        double t = 0, rt = 0;
    };
    void loop(void* db);
    void close();

    engine::World& world_;
    std::thread::id mainThread_;
    std::filesystem::path path_;
    std::mutex mutex_;
    std::condition_variable wake_, committed_;
    Stamp stamp_;
    std::vector<Row> queued_;
    bool frameEnded_ = false, stopping_ = false;
    std::uint64_t written_ = 0, enqueued_ = 0;
    std::atomic<bool> open_{false}; // rows are taken; written under the lock
    std::thread writer_;
};

} // namespace sdk
