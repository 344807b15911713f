#pragma once
// The trace of a run: one JSON record per happening (a scene change, a log line, a stored key,
// an analytics event, an ad call ...), each stamped with the frame, the game clock "t" and the
// real clock "rt". Records go out as JSON Lines while they are made and stay in memory so that
// scenario conditions can ask whether something happened.
//
//   world.system<Trace>().record("event", {{"service", "firebase"}, {"name", "Play_Button"}});
//
// Records may come from any thread; those from other threads carry the stamp of the last frame
// the main thread began.
#include "engine/core/World.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <ostream>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

class Trace : public WorldSystem {
public:
    explicit Trace(World& world);

    // Members in the order given, so that a record reads as written.
    using Members = nlohmann::ordered_json;

    // Adds a record of `kind`; `members` is a JSON object whose members follow the stamp.
    void record(std::string_view kind, Members members = Members::object());

    // Lines go to `out` as they are recorded (null: nowhere). The stream must outlive the
    // trace or be replaced first.
    void setOutput(std::ostream* out);
    // Keeping records for queries is on by default; a long run that only writes can turn it off.
    void setRetain(bool on);

    // True when a kept record holds every member of `pattern` (see jsonMatches).
    bool contains(const Json& pattern) const;
    std::vector<Json> records() const;
    // FNV-1a over every line recorded so far: two runs with equal traces have equal hashes.
    std::uint64_t hash() const;

private:
    struct Stamp {
        std::uint64_t frame = 0;
        double game = 0, real = 0;
    };
    Stamp stamp();

    World& world_;
    std::thread::id mainThread_;
    mutable std::mutex mutex_;
    Stamp lastStamp_;
    std::ostream* out_ = nullptr;
    bool retain_ = true;
    std::vector<Json> records_;
    std::uint64_t hash_ = 1469598103934665603ull;
};

} // namespace engine
