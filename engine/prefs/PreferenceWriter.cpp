/*
 * Numbers each request as a round and lets one background thread work through them. submit(),
 * wait() and the destructor raise requested_ under the mutex. run() takes the queued keys, commits
 * them with the mutex released, then moves done_ up to the round it took, which releases wait().
 */
#include "engine/prefs/PreferenceWriter.h"

#include "engine/prefs/PreferenceFile.h"

namespace engine {

PreferenceWriter::PreferenceWriter(std::unique_ptr<PreferenceFile> file)
    : file_(std::move(file)), thread_([this] { run(); }) {}

PreferenceWriter::~PreferenceWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // A round of its own makes run()'s wait condition true even when nothing is queued;
        // without it an idle thread would sleep on and join() would hang.
        ++requested_;
    }
    wake_.notify_one();
    thread_.join();
}

const std::filesystem::path& PreferenceWriter::path() const {
    return file_->path();
}

std::uint64_t PreferenceWriter::submit(Batch batch) {
    std::uint64_t round;
    {
        std::lock_guard lock(mutex_);
        if (queued_.empty()) {
            queued_ = std::move(batch);
        } else {
            for (auto& [key, value] : batch)
                queued_.insert_or_assign(key, std::move(value));
        }
        round = ++requested_;
    }
    wake_.notify_one();
    return round;
}

PreferenceWriter::Outcome PreferenceWriter::wait() {
    std::unique_lock lock(mutex_);
    // Asking for a round without keys still wakes the thread, which then retries failed_.
    const std::uint64_t round = ++requested_;
    wake_.notify_one();
    settled_.wait(lock, [&] { return done_ >= round; });
    return outcome();
}

PreferenceWriter::Outcome PreferenceWriter::last() const {
    std::lock_guard lock(mutex_);
    return outcome();
}

// While the failed keys are being tried again they are out of `failed_`, but the error of the
// last commit still stands.
PreferenceWriter::Outcome PreferenceWriter::outcome() const {
    return {done_, failed_.empty() && error_.empty(), error_};
}

void PreferenceWriter::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return requested_ > done_; });
        // Read together with the queue: if 5 is taken and a submit during the commit makes it 6,
        // done_ becomes 5 and the loop goes round again without needing another notify.
        const std::uint64_t round = requested_;
        // The failed keys are older than anything queued since, so the queue's values win.
        Batch batch = std::move(failed_);
        failed_.clear();
        for (auto& [key, value] : queued_)
            batch.insert_or_assign(key, std::move(value));
        queued_.clear();
        const bool stop = stopping_;
        if (!batch.empty()) {
            lock.unlock();
            bool ok = commit(batch);
            lock.lock();
            if (ok) {
                error_.clear();
            } else {
                error_ = file_->lastError();
                failed_ = std::move(batch);
            }
        }
        done_ = round;
        settled_.notify_all();
        if (stop) return;
    }
}

bool PreferenceWriter::commit(const Batch& batch) {
    bool ok = file_->begin();
    for (auto it = batch.begin(); ok && it != batch.end(); ++it)
        ok = file_->put(it->first, it->second);
    if (ok && file_->commit()) return true;
    // Also reached when begin() or a put() failed, so the next attempt starts without a
    // half-filled transaction.
    file_->rollback();
    return false;
}

} // namespace engine
