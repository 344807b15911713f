#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/prefs/DamagedFile.h"
#include "engine/prefs/PreferenceFile.h"
#include "engine/prefs/PreferenceWriter.h"

#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& path) {
    std::string text(1, '\'');
    text += path.native();
    text += '\'';
    return text;
}

// Keeps other processes from opening a store in the same directory meanwhile, so that one never
// sets aside a file that another has just created in place of a damaged one. The directory
// itself is locked: the store's own file is SQLite's to lock.
class OpeningLock {
public:
    // The lock belongs to the open file description, so without O_CLOEXEC a child program could
    // inherit it and keep the directory locked after this process closes its own descriptor.
    explicit OpeningLock(const fs::path& directory)
        : fd_(::open(directory.empty() ? "." : directory.c_str(),
                     O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        // Another opener holds it for a moment only; one that never lets go is stuck.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // LOCK_NB makes flock() fail at once with EWOULDBLOCK while another opener has the lock,
        // so the loop can poll every 5 ms and still notice the deadline.
        while (fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            if (std::chrono::steady_clock::now() > deadline) {
                held_ = false;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~OpeningLock() {
        if (fd_ >= 0) ::close(fd_); // closing releases the lock
    }
    OpeningLock(const OpeningLock&) = delete;
    OpeningLock& operator=(const OpeningLock&) = delete;
    // False when another process kept the directory locked for too long.
    bool held() const { return held_; }

private:
    int fd_;
    bool held_ = true;
};

// Opens the file; a damaged one is set aside once and a fresh store made in its place, which
// `notice` then describes.
PreferenceFileOpening openSettingAside(const fs::path& file, std::string& notice) {
    PreferenceFileOpening opening = PreferenceFile::open(file);
    // Only Damaged gets the file moved. With any other status it stays where it is and the result
    // goes back unchanged.
    if (opening.status != PreferenceFile::Status::Damaged) return opening;
    std::string moveError;
    std::optional<fs::path> aside = setAsideDamagedFile(file, moveError);
    if (!aside) {
        opening.status = PreferenceFile::Status::Failed;
        opening.error += "; " + moveError;
        return opening;
    }
    notice = "preferences store " + quoted(file) + " is damaged (" + opening.error +
             "); set aside as " + quoted(*aside) + ", starting empty";
    // Not repeated: if the fresh file fails too, that result is returned, while notice still tells
    // of the file set aside.
    return PreferenceFile::open(file);
}

} // namespace

// A null file means an in-memory store: no writer and no thread, which the other methods recognise
// by a null writer_.
PreferenceStore::PreferenceStore(std::unique_ptr<PreferenceFile> file)
    : writer_(file ? std::make_unique<PreferenceWriter>(std::move(file)) : nullptr) {}

PreferenceStore::~PreferenceStore() {
    // The observers may belong to objects already gone, so closing writes without telling them.
    if (!writer_ || (changed_.empty() && !unsettled_)) return;
    // wait() gives a batch that failed earlier another try, and lets a last failure be logged
    // before the writer is destroyed.
    handOver();
    PreferenceWriter::Outcome outcome = writer_->wait();
    report(outcome.written, outcome.error);
}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const fs::path& file, std::string* error) {
    std::string message;
    std::unique_ptr<PreferenceStore> store;
    std::error_code ec;
    // A bare name such as "prefs.db" has an empty parent: there is nothing to create, and
    // OpeningLock takes "." instead.
    fs::path directory = file.parent_path();
    if (!directory.empty()) fs::create_directories(directory, ec);
    if (ec) {
        message = "cannot create the data directory " + quoted(directory) + " for preferences " +
                  "store " + quoted(file) + ": " + ec.message();
    } else {
        // Held to the end of this block, so that finding the damage, moving the file and making a
        // new one are one step to other openers.
        OpeningLock lock(directory);
        PreferenceFileOpening opening;
        if (lock.held())
            opening = openSettingAside(file, message);
        else
            opening.error =
                "another process has been opening a store in " + quoted(directory) + " for 10 s";
        if (opening.status == PreferenceFile::Status::Opened) {
            // Loaded values go straight into entries_ without a changed mark, so the first flush
            // does not write them back.
            store.reset(new PreferenceStore(std::move(opening.file)));
            for (auto& [key, value] : opening.values)
                store->entries_.emplace(std::move(key), Entry{std::move(value)});
        } else {
            // A message is already present when a damaged file was set aside but the fresh one
            // failed; the caller then gets both parts.
            if (!message.empty()) message += "; ";
            message += "cannot open preferences store " + quoted(file) + ": " + opening.error;
        }
    }
    if (!message.empty()) log::error(message);
    if (error) *error = message;
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::inMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(nullptr));
}

const PreferenceStore::Entry* PreferenceStore::find(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

std::int32_t PreferenceStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    const Entry* entry = find(key);
    // get_if gives null for the other type, so a key holding the string "5" yields defaultValue,
    // not 5.
    const auto* number = entry ? std::get_if<std::int32_t>(&entry->value) : nullptr;
    return number ? *number : defaultValue;
}

const std::string& PreferenceStore::getString(std::string_view key) const {
    static const std::string empty;
    const Entry* entry = find(key);
    const auto* text = entry ? std::get_if<std::string>(&entry->value) : nullptr;
    return text ? *text : empty;
}

bool PreferenceStore::hasKey(std::string_view key) const {
    return find(key) != nullptr;
}

void PreferenceStore::setInt(std::string_view key, std::int32_t value) {
    write(key, value);
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    write(key, std::string(value));
}

// The comparison covers the type too: replacing the integer 1 with the string "1" is a change,
// while writing an equal value marks nothing. The observer is called either way.
void PreferenceStore::write(std::string_view key, PreferenceValue value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        it = entries_.emplace(std::string(key), Entry{std::move(value)}).first;
        markChanged(*it);
    } else if (it->second.value != value) {
        it->second.value = std::move(value);
        markChanged(*it);
    }
    if (writeObserver_) writeObserver_(it->first, it->second.value);
}

// The flag keeps an entry from being listed twice: three writes to one key before a flush leave
// one pointer, so changed_.size() counts distinct keys.
void PreferenceStore::markChanged(Map::value_type& entry) {
    if (entry.second.changed) return;
    entry.second.changed = true;
    changed_.push_back(&entry);
}

// Values are copied because entries_ goes on serving reads. The marks are cleared before the
// commit's result is known; from then on the writer keeps what failed.
std::size_t PreferenceStore::handOver() {
    PreferenceWriter::Batch batch;
    for (Map::value_type* entry : changed_) {
        entry->second.changed = false;
        if (writer_) batch.emplace(entry->first, entry->second.value);
    }
    std::size_t count = changed_.size();
    changed_.clear();
    if (writer_ && count > 0) {
        lastRound_ = writer_->submit(std::move(batch));
        unsettled_ = true;
    }
    return count;
}

bool PreferenceStore::flush() {
    if (changed_.empty() && !unsettled_) return true;
    // With nothing new the count is 0, yet wait() still settles what flushInBackground() sent. The
    // observer was told of those keys there, so it is not called again.
    std::size_t count = handOver();
    if (writer_) {
        PreferenceWriter::Outcome outcome = writer_->wait();
        unsettled_ = !outcome.written;
        report(outcome.written, outcome.error);
        if (!outcome.written) return false;
    }
    if (count > 0 && flushObserver_) flushObserver_(count);
    return true;
}

void PreferenceStore::flushInBackground() {
    // See whether what went before has landed, also while every frame brings changes (the
    // wallet's): a disk that fills up must be heard while the game runs, not at its exit.
    if (unsettled_) {
        PreferenceWriter::Outcome outcome = writer_->last();
        bool settled = outcome.round >= lastRound_;
        if (settled) unsettled_ = !outcome.written;
        if (!outcome.written || settled) report(outcome.written, outcome.error);
    }
    if (changed_.empty()) return;
    std::size_t count = handOver();
    if (flushObserver_) flushObserver_(count);
}

void PreferenceStore::report(bool written, const std::string& error) {
    if (written) {
        if (writeFailing_)
            log::info("preferences store " + quoted(writer_->path()) + " written again");
        writeFailing_ = false;
        return;
    }
    // Logged once per run of failures: the wallet flushes every frame and would flood the log.
    if (!writeFailing_)
        log::error("cannot write preferences store " + quoted(writer_->path()) + ": " + error +
                   "; the changes are kept for the next flush");
    writeFailing_ = true;
}

} // namespace engine
