/*
 * Turns the text of a scenario into a Scenario value, checking member names, types and ranges on
 * the way, and looking up classes, fields and methods in the engine's registry, so that a misspelt
 * one is reported before the first step plays. readScenario() parses the JSON and hands it to a
 * Reader, whose steps() and step() walk the document and call each other again for a repeat. Each
 * step passes its parts on to selector(), target() and condition(). A text saying where in the
 * document the reading stands is handed down and extended along the way, and the first fault
 * throws a RunError that names it.
 */
#include "app/runner/Scenario.h"

#include "app/runner/Options.h"
#include "app/runner/RunError.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneError.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace runner {
namespace {

using engine::ClassInfo;
using engine::Registry;

// The look axes of the touch-input kit and the desktop's movement axes.
const std::string kAxes[] = {"Mouse X", "Mouse Y", "Horizontal", "Vertical"};

// Holds nothing but the file's name for messages; the place in the document travels as the
// argument `where`, so the methods can recurse without state to restore.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    Scenario scenario(const Json& doc);

private:
    // Never returns, and the callers count on it: they go on to use the value they have just
    // checked without an else. An empty `where` stands for the document itself. A fault reads like
    // "run.json: steps[2] (wait): expected seconds ...".
    [[noreturn]] void fail(const std::string& where, const std::string& problem) const {
        throw RunError(file_ + ": " + (where.empty() ? "" : where + ": ") + problem);
    }
    void onlyMembers(const Json& json, const std::string& where,
                     std::initializer_list<const char*> allowed) const;
    const Json& member(const Json& json, const char* key, const std::string& where) const;
    double seconds(const Json& json, const std::string& where) const;
    int count(const Json& json, const std::string& where, int least) const;

    Steps steps(const Json& json, const std::string& where);
    Step step(const Json& json, const std::string& where);
    Selector selector(const Json& json, const std::string& where) const;
    void requireField(const Selector& s, const std::string& field, const std::string& where) const;
    Target target(const Json& json, const std::string& where) const;
    // {"tag": T} or {"name": N}: fills `t` and says so.
    bool namedTarget(const Json& json, Target& t, const std::string& where) const;
    Condition condition(const Json& json, const std::string& where) const;
    Condition::DistanceCheck distance(const Json& json, const std::string& where) const;

    std::string file_;
};

// Refuses what is not an object first, so callers may treat the JSON as one afterwards. An unknown
// member is an error instead of being ignored; otherwise a misspelt "timeout" would quietly leave
// the default in force.
void Reader::onlyMembers(const Json& json, const std::string& where,
                         std::initializer_list<const char*> allowed) const {
    if (!json.is_object()) fail(where, "expected an object, got " + json.dump());
    for (auto& [key, value] : json.items()) {
        bool known = false;
        for (const char* a : allowed)
            known = known || key == a;
        if (!known) {
            std::string list;
            for (const char* a : allowed)
                list += (list.empty() ? "" : ", ") + std::string(a);
            fail(where, "unknown member '" + key + "' (allowed: " + list + ")");
        }
    }
}

// The reference points into the document, so it is good only as long as the caller's JSON lives;
// what must last is copied into the step.
const Json& Reader::member(const Json& json, const char* key, const std::string& where) const {
    auto it = json.find(key);
    if (it == json.end()) fail(where, std::string("needs \"") + key + "\"");
    return *it;
}

double Reader::seconds(const Json& json, const std::string& where) const {
    // As long as --seconds may be: a longer wait would never end.
    if (!json.is_number() || !(json.get<double>() >= 0) || json.get<double>() > kMostSeconds)
        fail(where,
             "expected seconds from 0 to " + Json(kMostSeconds).dump() + ", got " + json.dump());
    return json.get<double>();
}

// Takes whole numbers from `least` to 1,000,000 and no fractions: 2.0 is a float to the JSON
// library and is refused.
int Reader::count(const Json& json, const std::string& where, int least) const {
    constexpr long long kMost = 1'000'000;
    // The parser stores 0 and up as unsigned and negatives as signed. A huge value is turned down
    // while still unsigned, before a conversion to long long could change it; -1 gets through here
    // and then fails against `least`.
    bool fits = json.is_number_unsigned() ? json.get<std::uint64_t>() <= std::uint64_t(kMost)
                                          : json.is_number_integer();
    if (!fits || json.get<long long>() < least || json.get<long long>() > kMost)
        fail(where, "expected a whole number from " + std::to_string(least) + " to " +
                        std::to_string(kMost) + ", got " + json.dump());
    return json.get<int>();
}

Scenario Reader::scenario(const Json& doc) {
    onlyMembers(doc, "", {"scene", "seed", "world", "steps"});
    Scenario s;
    if (auto it = doc.find("scene"); it != doc.end()) {
        // An index becomes text, 3 to "3", because the scene is kept as one string;
        // Run::loadStartScene() turns it back into an index.
        if (it->is_number_integer())
            s.scene = std::to_string(count(*it, "scene", 0));
        else if (it->is_string())
            s.scene = it->get<std::string>();
        else
            fail("scene", "expected a scene name or build index");
    }
    if (auto it = doc.find("seed"); it != doc.end()) {
        // Unsigned only, so the whole 64-bit range is open, while -1 and 1.0 are refused.
        if (!it->is_number_unsigned()) fail("seed", "expected a whole number, 0 or more");
        s.seed = it->get<std::uint64_t>();
    }
    // Only the outer shape is checked here; the settings inside are kept as they are until
    // Run::applySettings() lays them over the world.
    if (auto it = doc.find("world"); it != doc.end()) {
        if (!it->is_object()) fail("world", "expected an object of world settings");
        s.world = *it;
    }
    // The one member a scenario cannot do without; an empty array is accepted.
    s.steps = steps(member(doc, "steps", ""), "steps");
    return s;
}

// Numbers the steps from 0, so the third one is reported as steps[2].
Steps Reader::steps(const Json& json, const std::string& where) {
    if (!json.is_array()) fail(where, "expected an array of steps");
    Steps out;
    for (std::size_t i = 0; i < json.size(); ++i)
        out.push_back(step(json[i], where + "[" + std::to_string(i) + "]"));
    return out;
}

// A step has no type member: its kind is the one member whose name is in `kinds`, and that
// member's value is the body. Extras such as "seconds" or "timeout" sit beside it and are checked
// in the branch of their kind. To add a kind, extend `kinds`, the message below it and the chain
// of branches.
Step Reader::step(const Json& json, const std::string& where) {
    if (!json.is_object()) fail(where, "a step is an object, got " + json.dump());
    static const char* kinds[] = {"wait",  "wait_until", "press", "hold", "key",
                                  "call",  "set",        "aim",   "axis", "touches",
                                  "world", "repeat",     "expect"};
    const char* kind = nullptr;
    for (const char* k : kinds)
        if (json.contains(k)) {
            // Goes through the whole list instead of stopping at the first match, so {"wait": 1,
            // "press": "A"} is refused and not read as a wait.
            if (kind) fail(where, std::string("one step cannot be both ") + kind + " and " + k);
            kind = k;
        }
    if (!kind)
        fail(where, "no kind of step (wait, wait_until, press, hold, key, call, set, aim, axis, "
                    "touches, world, repeat, expect)");
    // The label, such as "steps[2] (press)", is stored with the step as well as used in the
    // messages below.
    std::string label = where + " (" + kind + ")";
    // On a const object [] requires the key to exist; contains() has shown that it does.
    const Json& body = json[kind];
    std::string k = kind;
    // Wait{0} is only a placeholder, which the branch taken below replaces.
    Step s{label, Wait{0}};
    if (k == "wait") {
        onlyMembers(json, label, {"wait"});
        s.action = Wait{seconds(body, label)};
    } else if (k == "wait_until") {
        onlyMembers(json, label, {"wait_until", "timeout"});
        double timeout = json.contains("timeout") ? seconds(json["timeout"], label + ": timeout")
                                                  : kDefaultWaitTimeout;
        s.action = WaitUntil{condition(body, label), timeout};
    } else if (k == "press") {
        onlyMembers(json, label, {"press"});
        s.action = Press{target(body, label)};
    } else if (k == "hold" || k == "key") {
        // Both kinds share the optional "seconds", 0 when left out; `kind` in the list admits the
        // member that was found.
        onlyMembers(json, label, {kind, "seconds"});
        double held =
            json.contains("seconds") ? seconds(json["seconds"], label + ": seconds") : 0.0;
        if (k == "hold") {
            s.action = Hold{target(body, label), held};
        } else {
            // The name is looked up only to check it; the step keeps the text.
            if (!body.is_string() ||
                engine::keyFromName(body.get<std::string>()) == engine::Key::Unknown)
                fail(label, "no key " + body.dump() +
                                " (keys: Space, Escape, Enter, A to Z, Num0 to "
                                "Num9, Up, Down, Left, Right ...)");
            s.action = KeyHold{body.get<std::string>(), held};
        }
    } else if (k == "call") {
        onlyMembers(json, label, {"call"});
        // Checked before selector(), which does not look for unknown members itself because its
        // callers allow different extras beside "component", "object" and "where".
        onlyMembers(body, label, {"component", "object", "where", "method", "arg"});
        Call call{selector(body, label), "", std::nullopt};
        const Json& method = member(body, "method", label);
        if (!method.is_string()) fail(label, "\"method\" must be a string");
        call.method = method.get<std::string>();
        // Either an operation or a routine of that name will do; the class must have one of them.
        // selector() has already made sure that cls is set.
        if (!call.on.cls->operation(call.method) && !call.on.cls->routine(call.method))
            fail(label, call.on.cls->name + " has no operation or routine '" + call.method + "'");
        if (body.contains("arg")) call.arg = body["arg"];
        s.action = std::move(call);
    } else if (k == "set") {
        onlyMembers(json, label, {"set"});
        onlyMembers(body, label, {"component", "object", "where", "field", "value"});
        // "value" may be JSON of whatever type: only its presence is checked here, not whether it
        // suits the field.
        Set set{selector(body, label), "", member(body, "value", label)};
        const Json& field = member(body, "field", label);
        if (!field.is_string()) fail(label, "\"field\" must be a string");
        set.field = field.get<std::string>();
        requireField(set.on, set.field, label);
        s.action = std::move(set);
    } else if (k == "aim") {
        onlyMembers(json, label, {"aim"});
        s.action = Aim{target(body, label)};
    } else if (k == "axis") {
        onlyMembers(json, label, {"axis", "frames"});
        if (!body.is_object() || body.empty()) fail(label, "expected {\"AXIS NAME\": value, ...}");
        // Without "frames" the axis is set for one frame; 0 is refused.
        Axis axis{{}, json.contains("frames") ? count(json["frames"], label + ": frames", 1) : 1};
        for (auto& [name, value] : body.items()) {
            if (std::find(std::begin(kAxes), std::end(kAxes), name) == std::end(kAxes))
                fail(label,
                     "no axis '" + name + "' (axes: Mouse X, Mouse Y, Horizontal, Vertical)");
            if (!value.is_number()) fail(label, "axis '" + name + "' needs a number");
            try {
                // A number the codec will not take comes out as a FieldError, which is caught here
                // so that the message can name the axis and the step.
                axis.values.emplace_back(name, engine::codec::number(value));
            } catch (const engine::FieldError& e) {
                fail(label, "axis '" + name + "': " + e.what());
            }
        }
        s.action = std::move(axis);
    } else if (k == "touches") {
        onlyMembers(json, label, {"touches", "seconds"});
        s.action =
            Touches{count(body, label, 0),
                    json.contains("seconds") ? seconds(json["seconds"], label + ": seconds") : 0.0};
    } else if (k == "world") {
        onlyMembers(json, label, {"world"});
        if (!body.is_object()) fail(label, "expected an object of world settings");
        s.action = ChangeWorld{body};
    } else if (k == "repeat") {
        onlyMembers(json, label, {"repeat", "until", "steps"});
        // A count of 0 is accepted. "until" is optional and stays nullopt when left out.
        Repeat repeat{count(body, label, 0), std::nullopt, {}};
        if (json.contains("until")) repeat.until = condition(json["until"], label + ": until");
        // Built on `where`, not on the label, so a nested step is reported as steps[3].steps[0]
        // (press), without "(repeat)" in the middle. step() and steps() recurse here, so repeats
        // can be nested.
        repeat.steps = steps(member(json, "steps", label), where + ".steps");
        s.action = std::move(repeat);
    } else {
        // The last branch takes what is left, which is "expect" as long as each other entry in
        // `kinds` has a branch above; a new kind without one would be read as an expect.
        onlyMembers(json, label, {"expect"});
        s.action = Expect{condition(body, label)};
    }
    return s;
}

// Finds the class now, so a selector that is returned has a non-null cls naming a component class;
// requireField() and the call step dereference it without asking.
Selector Reader::selector(const Json& json, const std::string& where) const {
    const Json& name = member(json, "component", where);
    if (!name.is_string()) fail(where, "\"component\" must be a class name");
    Selector s;
    s.cls = Registry::instance().find(name.get<std::string>());
    if (!s.cls || !s.cls->isComponent)
        fail(where, "no component class '" + name.get<std::string>() + "'");
    if (auto it = json.find("object"); it != json.end()) {
        if (!it->is_string()) fail(where, "\"object\" must be a path");
        s.object = it->get<std::string>();
    }
    if (auto it = json.find("where"); it != json.end()) {
        if (!it->is_object()) fail(where, "\"where\" must be an object of field values");
        // Checks that the class has each field named in "where", but not that the values suit
        // them.
        for (auto& [field, value] : it->items())
            requireField(s, field, where + ": where");
        s.where = *it;
    }
    return s;
}

void Reader::requireField(const Selector& s, const std::string& field,
                          const std::string& where) const {
    if (!s.cls->field(field)) fail(where, s.cls->name + " has no field '" + field + "'");
}

// Accepts three forms: a string is a path, an object with just a tag or a name is looked up by
// that, and other objects must be selectors, with an optional field. `text` keeps the target as it
// was written.
Target Reader::target(const Json& json, const std::string& where) const {
    Target t;
    if (json.is_string()) {
        if (json.get<std::string>().empty()) fail(where, "an empty path names nothing");
        t.path = t.text = json.get<std::string>();
        return t;
    }
    t.text = json.dump();
    // Tried before the selector form, whose list of members would refuse "tag" and "name".
    if (namedTarget(json, t, where)) return t;
    onlyMembers(json, where, {"component", "object", "where", "field"});
    t.selector = selector(json, where);
    if (auto it = json.find("field"); it != json.end()) {
        if (!it->is_string()) fail(where, "\"field\" must be a string");
        t.field = it->get<std::string>();
        requireField(*t.selector, t.field, where);
    }
    return t;
}

bool Reader::namedTarget(const Json& json, Target& t, const std::string& where) const {
    // Exactly one member, so {"tag": "T", "field": "f"} is no named target and is then refused for
    // its unknown member. A bare number also has size 1, but find() yields nothing on it, so it
    // returns false at the end and target() reports that an object was expected.
    if (json.size() != 1) return false;
    for (const char* key : {"tag", "name"}) {
        auto it = json.find(key);
        if (it == json.end()) continue;
        if (!it->is_string() || it->get<std::string>().empty())
            fail(where, std::string("\"") + key + "\" must be a non-empty string");
        (std::string_view(key) == "tag" ? t.tag : t.name) = it->get<std::string>();
        return true;
    }
    return false;
}

// Fills in each check that is given and leaves the others unset, so one condition can carry
// several.
Condition Reader::condition(const Json& json, const std::string& where) const {
    onlyMembers(
        json, where,
        {"scene", "active", "inactive", "event", "prefs", "field", "count", "trace", "distance"});
    // Without this, {} would pass as a condition that checks nothing.
    if (json.empty()) fail(where, "an empty condition holds nothing");
    Condition c;
    if (auto it = json.find("scene"); it != json.end()) {
        if (!it->is_string() && !it->is_number_integer())
            fail(where, "\"scene\" must be a name or a build index");
        // Kept as JSON so that a name and a build index fit the same member.
        c.scene = *it;
    }
    if (auto it = json.find("active"); it != json.end()) c.active = target(*it, where + ": active");
    if (auto it = json.find("inactive"); it != json.end())
        c.inactive = target(*it, where + ": inactive");
    if (auto it = json.find("event"); it != json.end()) {
        if (!it->is_string()) fail(where, "\"event\" must be an event name");
        c.event = it->get<std::string>();
    }
    if (auto it = json.find("prefs"); it != json.end()) {
        if (!it->is_object() || it->empty()) fail(where, "\"prefs\" must be {KEY: VALUE, ...}");
        // Integers are held to the 32-bit range: 2147483647 is accepted and 2147483648 refused, as
        // are true, null and 1.5.
        for (auto& [key, value] : it->items())
            if (!value.is_string() &&
                !(value.is_number_integer() && value >= INT32_MIN && value <= INT32_MAX))
                fail(where, "prefs '" + key + "': a stored value is a 32-bit integer or a string");
        c.prefs = *it;
    }
    if (auto it = json.find("field"); it != json.end()) {
        std::string at = where + ": field";
        // The outer "field" is the check and the inner one the field's name; "equals" takes
        // whatever JSON is given.
        onlyMembers(*it, at, {"component", "object", "where", "field", "equals"});
        Condition::FieldCheck f{selector(*it, at), "", member(*it, "equals", at)};
        const Json& name = member(*it, "field", at);
        if (!name.is_string()) fail(at, "\"field\" must be a string");
        f.field = name.get<std::string>();
        requireField(f.on, f.field, at);
        c.field = std::move(f);
    }
    if (auto it = json.find("count"); it != json.end()) {
        std::string at = where + ": count";
        onlyMembers(*it, at, {"component", "object", "where", "equals"});
        // 0 is allowed, so a scenario can ask that nothing matches.
        c.count = Condition::CountCheck{selector(*it, at), count(member(*it, "equals", at), at, 0)};
    }
    if (auto it = json.find("trace"); it != json.end()) {
        // Only "kind" is required; further members are kept without a check here.
        if (!it->is_object() || !it->contains("kind"))
            fail(where, "\"trace\" must be {\"kind\": K, ...}");
        c.trace = *it;
    }
    if (auto it = json.find("distance"); it != json.end()) c.distance = distance(*it, where);
    return c;
}

// Both ends are full targets, so each may be a path, a tag, a name or a selector.
Condition::DistanceCheck Reader::distance(const Json& json, const std::string& where) const {
    std::string at = where + ": distance";
    onlyMembers(json, at, {"from", "to", "below", "above"});
    Condition::DistanceCheck d{target(member(json, "from", at), at + ": from"),
                               target(member(json, "to", at), at + ": to"),
                               {},
                               {}};
    // The bounds are independent: both together make a range, such as above 2 and below 5. With
    // neither there would be nothing to compare, hence the refusal after the loop.
    for (const char* bound : {"below", "above"})
        if (auto it = json.find(bound); it != json.end()) {
            if (!it->is_number()) fail(at, std::string("\"") + bound + "\" must be metres");
            (std::string_view(bound) == "below" ? d.below : d.above) = it->get<float>();
        }
    if (!d.below && !d.above) fail(at, "needs \"below\" or \"above\"");
    return d;
}

} // namespace

// Text that is not valid JSON is reported as a RunError as well, with the same status 2 as the
// Reader's faults, so a caller has one type to catch for both. `file` serves only to name the
// source in messages; nothing is opened here.
Scenario readScenario(std::string_view text, const std::string& file) {
    Json doc;
    try {
        doc = engine::parseJson(text, file);
    } catch (const engine::SceneError& e) {
        throw RunError(e.what());
    }
    return Reader(file).scenario(doc);
}

} // namespace runner
