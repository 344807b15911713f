#pragma once
// The thread that commits the store's changes, so that the frame that made them never waits for
// the disk. Batches handed over while a commit runs are merged (the latest value of a key wins)
// and go out together in the next transaction; a batch that failed is kept and retried with the
// next one. The store calls submit() and wait() from the main thread only.
#include "engine/prefs/PreferenceStore.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class PreferenceFile;

class PreferenceWriter {
public:
    using Batch = std::map<std::string, PreferenceValue, std::less<>>;

    explicit PreferenceWriter(std::unique_ptr<PreferenceFile> file);
    // Commits whatever was handed over, then stops the thread.
    ~PreferenceWriter();
    PreferenceWriter(const PreferenceWriter&) = delete;
    PreferenceWriter& operator=(const PreferenceWriter&) = delete;

    // Queues the keys for the next commit and returns at once, with the round that takes them.
    std::uint64_t submit(Batch batch);

    struct Outcome {
        std::uint64_t round = 0; // the last round finished
        bool written = true;     // nothing handed over by then is left unwritten
        std::string error;       // SQLite's reason when not written
    };
    // Waits until everything handed over so far has been tried (failed batches once more).
    Outcome wait();
    // The outcome of the last commit, without waiting.
    Outcome last() const;

    const std::filesystem::path& path() const;

private:
    void run();
    bool commit(const Batch& batch);
    Outcome outcome() const; // under the lock

    std::unique_ptr<PreferenceFile> file_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, settled_;
    Batch queued_;                // handed over, not yet taken by the thread
    Batch failed_;                // taken, not written: goes out again with the next batch
    std::uint64_t requested_ = 0; // rounds asked for by submit() and wait()
    std::uint64_t done_ = 0;      // rounds the thread has finished
    std::string error_;
    bool stopping_ = false;
    std::thread thread_; // last: starts once everything above is ready
};

} // namespace engine
