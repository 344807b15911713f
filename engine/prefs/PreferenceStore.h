#pragma once
// The preferences store: 32-bit integers and strings under case-sensitive keys. Reads come from
// memory, writes are visible at once, and flush() commits the changed keys to an SQLite file in
// one transaction, so a kill at any moment leaves the state of the last completed flush.
// flushInBackground() hands the changes to a writer thread instead, for the end of a frame.
// Used from the main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

using PreferenceValue = std::variant<std::int32_t, std::string>;

class PreferenceFile;
class PreferenceWriter;

class PreferenceStore {
public:
    // Called on every write, with the key and the value it now holds.
    using WriteObserver = std::function<void(std::string_view key, const PreferenceValue& value)>;
    // Called after each flush that wrote something, with the number of keys written.
    using FlushObserver = std::function<void(std::size_t keysWritten)>;

    // Opens the store kept in `file`, creating the file and its directory when missing.
    // A file that is not a readable store is renamed aside to "<file>.damaged-<time>" and the
    // store starts empty: the store is returned and `error` says what was set aside.
    // When the file cannot be used at all (directory not creatable, not writable, file locked),
    // returns null with the reason in `error`. Both are logged; nothing throws.
    static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& file,
                                                 std::string* error = nullptr);
    // A store that keeps nothing beyond its lifetime; flush() only clears the changed marks.
    static std::unique_ptr<PreferenceStore> inMemory();

    // Closing writes the pending changes, so that a normal shutdown keeps every write.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    void setInt(std::string_view key, std::int32_t value);
    void setString(std::string_view key, std::string_view value);
    // The stored integer; `defaultValue` when the key is absent or holds a string.
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
    // The stored string; empty when the key is absent or holds an integer. The reference stays
    // valid until the next write of this key.
    const std::string& getString(std::string_view key) const;
    bool hasKey(std::string_view key) const;

    // Commits the keys changed since the last successful flush and waits for the disk. Returns
    // false when the file could not be written; the keys are then kept and the next flush tries
    // again.
    bool flush();
    // Hands the changed keys to the writer thread and returns at once: they are on disk one
    // commit later. Costs nothing when nothing changed. A failure is logged on a later call.
    void flushInBackground();

    void setWriteObserver(WriteObserver observer) { writeObserver_ = std::move(observer); }
    void setFlushObserver(FlushObserver observer) { flushObserver_ = std::move(observer); }

private:
    struct Entry {
        PreferenceValue value;
        bool changed = false;
    };
    // Lets find() take a string_view without building a std::string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    explicit PreferenceStore(std::unique_ptr<PreferenceFile> file);
    const Entry* find(std::string_view key) const;
    void write(std::string_view key, PreferenceValue value);
    void markChanged(Map::value_type& entry);
    // Gives the changed keys to the writer; returns how many.
    std::size_t handOver();
    // Logs the first failure of a run of failed writes, and the write that ends it.
    void report(bool written, const std::string& error);

    std::unique_ptr<PreferenceWriter> writer_; // null for an in-memory store
    Map entries_;
    // Map nodes never move, so pointers to changed entries stay valid as the map grows.
    std::vector<Map::value_type*> changed_;
    WriteObserver writeObserver_;
    FlushObserver flushObserver_;
    bool writeFailing_ = false;
    std::uint64_t lastRound_ = 0; // the writer's round that took the last hand-over
    bool unsettled_ = false;      // handed over, not yet known to be on disk
};

} // namespace engine
