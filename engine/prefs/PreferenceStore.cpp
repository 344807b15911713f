#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/prefs/DamagedFile.h"
#include "engine/prefs/PreferenceFile.h"

#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& path) {
    std::string text(1, '\'');
    text += path.native();
    text += '\'';
    return text;
}

// Opens the file; a damaged one is set aside once and a fresh store made in its place, which
// `notice` then describes.
PreferenceFileOpening openSettingAside(const fs::path& file, std::string& notice) {
    PreferenceFileOpening opening = PreferenceFile::open(file);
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
    return PreferenceFile::open(file);
}

} // namespace

PreferenceStore::PreferenceStore(std::unique_ptr<PreferenceFile> file) : file_(std::move(file)) {}

PreferenceStore::~PreferenceStore() {
    // The observers may belong to objects already gone, so closing writes without telling them.
    if (file_ && !changed_.empty()) writeChanges();
}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const fs::path& file, std::string* error) {
    std::string message;
    std::unique_ptr<PreferenceStore> store;
    std::error_code ec;
    fs::path directory = file.parent_path();
    if (!directory.empty()) fs::create_directories(directory, ec);
    if (ec) {
        message = "cannot create the data directory " + quoted(directory) + " for preferences " +
                  "store " + quoted(file) + ": " + ec.message();
    } else {
        PreferenceFileOpening opening = openSettingAside(file, message);
        if (opening.status == PreferenceFile::Status::Opened) {
            store.reset(new PreferenceStore(std::move(opening.file)));
            for (auto& [key, value] : opening.values)
                store->entries_.emplace(std::move(key), Entry{std::move(value)});
        } else {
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

void PreferenceStore::markChanged(Map::value_type& entry) {
    if (entry.second.changed) return;
    entry.second.changed = true;
    changed_.push_back(&entry);
}

bool PreferenceStore::flush() {
    if (changed_.empty()) return true;
    if (file_ && !writeChanges()) return false;
    for (Map::value_type* entry : changed_)
        entry->second.changed = false;
    std::size_t written = changed_.size();
    changed_.clear();
    if (flushObserver_) flushObserver_(written);
    return true;
}

bool PreferenceStore::writeChanges() {
    bool ok = file_->begin();
    for (std::size_t i = 0; ok && i < changed_.size(); ++i)
        ok = file_->put(changed_[i]->first, changed_[i]->second.value);
    if (ok && file_->commit()) {
        if (writeFailing_)
            log::info("preferences store " + quoted(file_->path()) + " written again");
        writeFailing_ = false;
        return true;
    }
    // Logged once per run of failures: the wallet flushes every frame and would flood the log.
    if (!writeFailing_)
        log::error("cannot write preferences store " + quoted(file_->path()) + ": " +
                   file_->lastError() + "; the changes are kept for the next flush");
    writeFailing_ = true;
    file_->rollback();
    return false;
}

} // namespace engine
