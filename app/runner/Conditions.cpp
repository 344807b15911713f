/*
 * Turns a scenario condition into a list of checks against the running world. evaluate goes
 * through the members that are set, prefs adding one check per key, and does not stop at a
 * failure, so the caller sees all the results. holds reduces the same list to one answer. Objects,
 * components and fields are found through Lookup; events and trace records are looked for in the
 * Trace.
 */
#include "app/runner/Conditions.h"

#include "app/runner/Lookup.h"
#include "engine/core/Reflection.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/trace/JsonMatch.h"
#include "engine/trace/Trace.h"

#include <algorithm>

namespace runner {

using namespace engine;

namespace {

// A target that cannot be found fails both ways: a missing object does not count as inactive. When
// the target is a component, the component itself is asked rather than its object.
Check activeCheck(const Target& t, bool wantActive, World& world) {
    Found found = Lookup(world).resolve(t);
    Check c{std::string(wantActive ? "active " : "inactive ") + t.text, wantActive, nullptr};
    if (!found.object) {
        c.actual = "missing";
        return c;
    }
    bool active =
        found.component ? found.component->isActiveAndEnabled() : found.object->activeInHierarchy();
    c.actual = active;
    c.ok = active == wantActive;
    return c;
}

// Null means that there is no store or no such key.
Json storedValue(World& world, const std::string& key, const Json& expected) {
    if (!world.hasPrefs() || !world.prefs().hasKey(key)) return nullptr;
    // Read as the expected kind, by the store's read rules (an integer read of a string is 0).
    if (expected.is_string()) return world.prefs().getString(key);
    return world.prefs().getInt(key);
}

// The limits are exclusive: with below 5, a distance of exactly 5 fails. Giving both makes a band;
// a missing end fails whatever the limits.
Check distanceCheck(const Condition::DistanceCheck& d, World& world) {
    Lookup lookup(world);
    SceneObject* from = lookup.resolve(d.from).object;
    SceneObject* to = lookup.resolve(d.to).object;
    Json expected = Json::object();
    if (d.below) expected["below"] = *d.below;
    if (d.above) expected["above"] = *d.above;
    Check c{"distance " + d.from.text + " to " + d.to.text, expected, "missing"};
    if (!from || !to) return c;
    float metres = glm::distance(from->position(), to->position());
    c.actual = metres;
    c.ok = (!d.below || metres < *d.below) && (!d.above || metres > *d.above);
    return c;
}

} // namespace

std::vector<Check> evaluate(const Condition& condition, World& world) {
    std::vector<Check> checks;
    if (condition.scene) {
        const SceneInfo& active = world.activeScene();
        Json actual = condition.scene->is_string() ? Json(active.name) : Json(active.buildIndex);
        checks.push_back({"scene", *condition.scene, actual, actual == *condition.scene});
    }
    if (condition.active) checks.push_back(activeCheck(*condition.active, true, world));
    if (condition.inactive) checks.push_back(activeCheck(*condition.inactive, false, world));
    if (condition.event) {
        bool logged =
            world.system<Trace>().contains({{"kind", "event"}, {"name", *condition.event}});
        checks.push_back({"event " + *condition.event, true, logged, logged});
    }
    if (condition.prefs)
        for (auto& [key, expected] : condition.prefs->items()) {
            // `actual` keeps the null for the report while `read` decides: an absent key passes
            // against 0 and fails against 3.
            Json actual = storedValue(world, key, expected);
            // An absent key reads as 0 or "", as the game itself would read it.
            Json read = actual.is_null() ? (expected.is_string() ? Json("") : Json(0)) : actual;
            checks.push_back({"prefs " + key, expected, actual, read == expected});
        }
    if (condition.field) {
        const auto& f = *condition.field;
        Check c{"field " + f.on.cls->name + "." + f.field, f.equals, "missing"};
        // Only the first match is read, one on an active object if there is any. Without a match
        // the check stays failed as "missing".
        if (Component* comp = Lookup(world).first(f.on)) {
            c.actual = Lookup::readField(*f.on.cls, *comp, f.field);
            c.ok = jsonMatches(c.actual, f.equals);
        }
        checks.push_back(std::move(c));
    }
    if (condition.count) {
        const auto& n = *condition.count;
        // Instances on inactive objects are left out, so an expected 0 can hold while some still
        // exist.
        int found = int(Lookup(world).instances(n.on, true).size());
        checks.push_back({"count " + n.on.cls->name, n.equals, found, found == n.equals});
    }
    if (condition.distance) checks.push_back(distanceCheck(*condition.distance, world));
    if (condition.trace) {
        bool found = world.system<Trace>().contains(*condition.trace);
        checks.push_back({"trace " + condition.trace->dump(), true, found, found});
    }
    return checks;
}

// A condition with no members set gives no checks and so holds.
bool holds(const Condition& condition, World& world) {
    auto checks = evaluate(condition, world);
    return std::all_of(checks.begin(), checks.end(), [](const Check& c) { return c.ok; });
}

} // namespace runner
