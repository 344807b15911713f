/*
 * Keeps the merged world settings as one JSON object and passes each change on. overlay checks the
 * whole patch first, then merges it, copies the machine's part into the Application, sets or
 * releases the wall clock and finally calls the listeners with the patch. Since settings_ changes
 * only there, the readers can count on the kinds of the known top-level members. find walks the
 * object, and flag, number and text add a fallback to it.
 */
#include "engine/scene/WorldSettings.h"

#include "engine/core/Log.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/ServiceSettingsCheck.h"

namespace engine {
namespace {
enum class Kind { Bool, Integer, String, Object };

struct Known {
    const char* name;
    Kind kind;
};

constexpr Known kKnown[] = {
    {"network", Kind::Bool},
    {"memory_mb", Kind::Integer},
    {"language", Kind::String},
    {"development_build", Kind::Bool},
    {"advertising_id", Kind::String},
    {"clock", Kind::String}, // a local date and time, checked below
    {"admob", Kind::Object},
    {"max", Kind::Object},
    {"consent", Kind::Object},
    {"remote_config", Kind::Object},
    {"firebase", Kind::Object},
    {"android", Kind::Object},
};

bool isKind(const Json& v, Kind kind) {
    switch (kind) {
    case Kind::Bool:
        return v.is_boolean();
    case Kind::Integer:
        // 512 passes, 512.0 does not.
        return v.is_number_integer();
    case Kind::String:
        return v.is_string();
    case Kind::Object:
        return v.is_object();
    }
    return false;
}

const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Bool:
        return "true or false";
    case Kind::Integer:
        return "a whole number";
    case Kind::String:
        return "a string";
    case Kind::Object:
        return "an object";
    }
    return "";
}

// Gives the dotted name used in warnings: {"admob", "fill"} becomes admob.fill.
std::string joined(std::initializer_list<std::string_view> keys) {
    std::string out;
    for (std::string_view k : keys) {
        if (!out.empty()) out += '.';
        out += k;
    }
    return out;
}
} // namespace

WorldSettings::WorldSettings(World& world) : world_(world) {}

// Every check that throws SceneError comes before the merge; keep new ones there too, or a refused
// patch would be left half applied.
void WorldSettings::overlay(const Json& patch, const std::string& source) {
    if (!patch.is_object()) throw SceneError(source, "", "", "world settings are a JSON object");
    for (auto& [key, value] : patch.items()) {
        if (value.is_null()) continue; // removes the member
        const Known* known = nullptr;
        for (const Known& k : kKnown)
            if (key == k.name) known = &k;
        if (!known) {
            // The member is still merged below, so find can return it.
            log::warning(source + ": unknown world setting '" + key + "'");
            continue;
        }
        if (!isKind(value, known->kind))
            throw SceneError(source, "", key,
                             std::string("expected ") + kindName(known->kind) + ", got " +
                                 value.dump());
        if (known->kind == Kind::Object) checkServiceSection(source, key, value);
    }
    // The kind test lets a null through, which removes the member. The limits also keep the value
    // well inside the int that applyToApp casts it to.
    if (auto m = patch.find("memory_mb");
        m != patch.end() && m->is_number_integer() && (*m < 1 || *m > 1 << 20))
        throw SceneError(source, "", "memory_mb", "expected 1 to 1048576 (MB), got " + m->dump());
    std::optional<std::uint64_t> clock;
    if (auto c = patch.find("clock"); c != patch.end() && c->is_string()) {
        clock = WallClock::parseIso(c->get<std::string>());
        if (!clock)
            throw SceneError(source, "", "clock",
                             "expected a local date and time as YYYY-MM-DDTHH:MM:SS, got " +
                                 c->dump());
    }
    // Objects merge and everything else is replaced: {"admob": {"fill": 0.5}} keeps the other
    // admob members, but a new firebase messages list takes the place of the old one whole.
    settings_.merge_patch(patch);
    applyToApp();
    // Only a patch that names the clock moves it: another change leaves it running on.
    if (clock)
        world_.app().wallClock.fix(*clock, world_.clock().real);
    else if (auto c = patch.find("clock"); c != patch.end() && c->is_null())
        world_.app().wallClock.release();
    // A listener may add or remove listeners while it runs, which would invalidate an iteration
    // over listeners_. One removed during this round is still called from the copy.
    auto copy = listeners_;
    for (auto& [id, fn] : copy)
        fn(patch);
}

void WorldSettings::overlayFile(const std::filesystem::path& file) {
    overlay(readJsonFile(file), file.string());
}

void WorldSettings::applyToApp() {
    Application& app = world_.app();
    // Supplies the fallbacks, so a member removed by a null patch goes back to its default instead
    // of keeping the last value.
    Application defaults;
    const Json* network = find({"network"});
    // Three states: true, false, or no value when the settings do not name the network. The
    // unguarded get<bool>() relies on overlay having checked the kind.
    app.networkReachable = network ? std::optional<bool>(network->get<bool>()) : std::nullopt;
    app.systemMemoryMb = int(number({"memory_mb"}, defaults.systemMemoryMb));
    app.systemLanguage = text({"language"}, defaults.systemLanguage);
    app.developmentBuild = flag({"development_build"}, defaults.developmentBuild);
}

// The pointer leads into settings_, so do not keep it across an overlay. An empty chain gives the
// whole object.
const Json* WorldSettings::find(std::initializer_list<std::string_view> keys) const {
    const Json* at = &settings_;
    for (std::string_view key : keys) {
        // A chain may run past a plain value: with "fill" set to 0.5, {"admob", "fill", "Banner"}
        // ends here as absent.
        if (!at->is_object()) return nullptr;
        auto it = at->find(key);
        if (it == at->end()) return nullptr;
        at = &*it;
    }
    return at;
}

bool WorldSettings::flag(std::initializer_list<std::string_view> keys, bool fallback) const {
    const Json* v = find(keys);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    log::warning("world setting " + joined(keys) + " is not true or false");
    return fallback;
}

double WorldSettings::number(std::initializer_list<std::string_view> keys, double fallback) const {
    const Json* v = find(keys);
    if (!v) return fallback;
    if (v->is_number()) return v->get<double>();
    log::warning("world setting " + joined(keys) + " is not a number");
    return fallback;
}

std::string WorldSettings::text(std::initializer_list<std::string_view> keys,
                                std::string fallback) const {
    const Json* v = find(keys);
    if (!v) return fallback;
    if (v->is_string()) return v->get<std::string>();
    log::warning("world setting " + joined(keys) + " is not a string");
    return fallback;
}

// Ids start at 1 and are not reused after a removal.
int WorldSettings::onChange(std::function<void(const Json&)> listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

// An id that is not registered is ignored.
void WorldSettings::removeListener(int id) {
    std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
}

} // namespace engine
