/*
 * Turns each happening into one stamped JSON line, which feeds the hash, the output stream and the
 * kept records under a single mutex. The thread that constructs the trace counts as the main
 * thread; other threads reuse its last stamp.
 */
#include "engine/trace/Trace.h"

#include "engine/trace/JsonMatch.h"

namespace engine {

Trace::Trace(World& world) : world_(world), mainThread_(std::this_thread::get_id()) {
    world.onPhase(FramePhase::Input, [this] {
        Stamp now = {world_.clock().frame, world_.clock().game, world_.clock().real};
        std::lock_guard lock(mutex_);
        lastStamp_ = now;
    });
}

// Call with mutex_ held: it guards lastStamp_, and locking again here would deadlock.
Trace::Stamp Trace::stamp() {
    // Only the main thread may read the clock; it is being advanced there.
    if (std::this_thread::get_id() != mainThread_) return lastStamp_;
    lastStamp_ = {world_.clock().frame, world_.clock().game, world_.clock().real};
    return lastStamp_;
}

void Trace::record(std::string_view kind, Members members) {
    std::lock_guard lock(mutex_);
    Stamp s = stamp();
    Members line;
    line["frame"] = s.frame;
    line["t"] = s.game;
    line["rt"] = s.real;
    line["kind"] = kind;
    for (auto& [key, value] : members.items())
        if (!line.contains(key)) line[key] = value; // the stamp is not the caller's to change
    // Invalid UTF-8 is replaced, where the default handler would throw.
    std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
    for (unsigned char c : text)
        hash_ = (hash_ ^ c) * 1099511628211ull;
    // The line break is hashed too, so line boundaries count. The hash grows even with no output
    // and nothing retained.
    hash_ = (hash_ ^ '\n') * 1099511628211ull;
    if (out_) *out_ << text << '\n' << std::flush;
    if (retain_) records_.push_back(Json(std::move(line)));
}

void Trace::setOutput(std::ostream* out) {
    std::lock_guard lock(mutex_);
    out_ = out;
}

void Trace::setRetain(bool on) {
    std::lock_guard lock(mutex_);
    retain_ = on;
    if (!on) records_.clear();
}

bool Trace::contains(const Json& pattern) const {
    std::lock_guard lock(mutex_);
    // The record is the actual side, so its stamp and other members need not appear in the
    // pattern.
    for (const Json& r : records_)
        if (jsonMatches(r, pattern)) return true;
    return false;
}

std::vector<Json> Trace::records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

std::uint64_t Trace::hash() const {
    std::lock_guard lock(mutex_);
    return hash_;
}

} // namespace engine
