/*
 * Checks a patch for one service section against static tables of rules and throws at the first
 * value that does not fit. sectionRules picks the table, then SectionChecker walks the JSON and
 * the rules together, going down through nested tables and extending a dotted path such as
 * admob.formats.Banner.fill, which the error carries. The tables are function-local statics, built
 * on first use, that refer to one another by pointer. Unknown member names are logged, not
 * refused, and the JSON is never altered.
 */
#include "engine/scene/ServiceSettingsCheck.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneError.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace engine {
namespace {

// What one member of a section holds. Keyed members are objects of objects (the formats, the
// units) and lists are lists of objects, each checked by the `nested` rules.
struct MemberRule {
    // Whole wants a JSON integer, so 2 fits and 2.0 does not, while Number takes both. AnyObject
    // accepts an object without looking inside it.
    enum Kind { Number, Whole, Flag, Text, Choice, AnyObject, Keyed, List };
    std::string name;
    Kind kind;
    // Both ends are allowed values. Only Number and Whole read them.
    double min = 0, max = 0;
    std::vector<std::string> choices; // Choice: the values; Keyed: the known keys, if any
    // Not owned: the table must outlive this rule. Keyed and List rules must set it, since the
    // checker dereferences it without a test.
    const std::vector<MemberRule>* nested = nullptr;
};
using MemberRules = std::vector<MemberRule>;

MemberRule rule(const char* name, MemberRule::Kind kind) {
    MemberRule r;
    r.name = name;
    r.kind = kind;
    return r;
}

MemberRule number(const char* name, MemberRule::Kind kind, double min, double max) {
    MemberRule r = rule(name, kind);
    r.min = min;
    r.max = max;
    return r;
}

MemberRule choice(const char* name, std::vector<std::string> choices) {
    MemberRule r = rule(name, MemberRule::Choice);
    r.choices = std::move(choices);
    return r;
}

// Keeps the address of `rules` rather than a copy, so pass a static table such as adNumbers(), not
// a temporary. Without `keys`, every key is accepted silently.
MemberRule nested(const char* name, MemberRule::Kind kind, const MemberRules& rules,
                  std::vector<std::string> keys = {}) {
    MemberRule r = rule(name, kind);
    r.nested = &rules;
    r.choices = std::move(keys);
    return r;
}

// A day bounds every delay: longer ones mean "never" and are better said with a fill of 0.
MemberRule seconds(const char* name, double min = 0) {
    return number(name, MemberRule::Number, min, 86400);
}

// Every number of an ad network may also be given per format and per unit.
const MemberRules& adNumbers() {
    // Static because the nested rules of the ad networks hold this address for the rest of the
    // run.
    static const MemberRules rules = {
        seconds("init_delay"),
        seconds("latency"),
        number("fill", MemberRule::Number, 0, 1),
        seconds("show_seconds"),
        number("revenue", MemberRule::Number, 0, 1000),
        // The paid value's precision type: unknown, estimated, publisher provided, precise.
        number("precision", MemberRule::Whole, 0, 3),
        // A slot reloads after each load: no faster than once a second.
        seconds("refresh_seconds", 1),
    };
    return rules;
}

const MemberRules& adNetwork(bool admob) {
    // Starts from a copy of adNumbers(), so the members added here do not leak into the per-format
    // and per-unit rules: currency is known as admob.currency but logged as unknown as
    // admob.units.X.currency.
    static const auto make = [](bool withAppState) {
        MemberRules rules = adNumbers();
        for (const char* name : {"currency", "network_name", "waterfall"})
            rules.push_back(rule(name, MemberRule::Text));
        rules.push_back(rule("wait_for_close", MemberRule::Flag));
        rules.push_back(nested("formats", MemberRule::Keyed, adNumbers(),
                               {"Banner", "MREC", "Interstitial", "Rewarded", "AppOpen"}));
        rules.push_back(nested("units", MemberRule::Keyed, adNumbers()));
        if (withAppState) rules.push_back(choice("app_state", {"foreground", "background"}));
        return rules;
    };
    static const MemberRules admobRules = make(true), maxRules = make(false);
    return admob ? admobRules : maxRules;
}

const MemberRules& firebaseMessage() {
    static const MemberRules rules = {
        rule("from", MemberRule::Text),
        seconds("at"),
        rule("data", MemberRule::AnyObject),
    };
    return rules;
}

// Returns null for a section that has no table; the caller takes that as nothing to check.
const MemberRules* sectionRules(const std::string& section) {
    static const MemberRules consent = {
        rule("region", MemberRule::Text),
        seconds("latency"),
        choice("form", {"consent", "decline", "fail_load", "no_form", "fail_show"}),
        seconds("form_seconds"),
    };
    static const MemberRules remoteConfig = {
        choice("fetch", {"success", "failure", "pending"}),
        seconds("latency"),
        rule("values", MemberRule::AnyObject),
    };
    static const MemberRules firebase = {
        rule("dependency_status", MemberRule::Text), // a name it does not know is "other"
        seconds("check_seconds"),
        rule("token", MemberRule::Text),
        nested("messages", MemberRule::List, firebaseMessage()),
    };
    static const MemberRules android = {rule("activity", MemberRule::Flag)};
    if (section == "admob") return &adNetwork(true);
    if (section == "max") return &adNetwork(false);
    if (section == "consent") return &consent;
    if (section == "remote_config") return &remoteConfig;
    if (section == "firebase") return &firebase;
    if (section == "android") return &android;
    return nullptr;
}

// Stream formatting leaves out trailing zeros, so a limit reads 86400 and not 86400.000000 as
// std::to_string would print it.
std::string numberText(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Quotes and joins the values for a message: foreground and background give "foreground",
// "background".
std::string oneOf(const std::vector<std::string>& choices) {
    std::string out;
    for (const std::string& c : choices)
        out += (out.empty() ? "\"" : ", \"") + c + "\"";
    return out;
}

// The recursion goes from members to member and, through keyed or a list, back to members with the
// nested table. Its depth follows the tables and not the input, because unknown members and
// AnyObject contents are not entered. It holds the source name by reference, so it must not
// outlive that string.
class SectionChecker {
public:
    explicit SectionChecker(const std::string& source) : source_(source) {}

    void members(const std::string& path, const Json& object, const MemberRules& rules) const {
        // This also refuses a null list element: the exemption for null below covers members of an
        // object, not elements of a list.
        if (!object.is_object()) fail(path, "expected an object, got " + object.dump());
        for (auto& [key, value] : object.items()) {
            if (value.is_null()) continue; // removes the member
            const std::string at = path + "." + key;
            const MemberRule* rule = nullptr;
            for (const MemberRule& r : rules)
                if (r.name == key) rule = &r;
            if (!rule) {
                // Nothing below an unknown member is checked.
                log::warning(source_ + ": unknown world setting '" + at + "'");
                continue;
            }
            member(at, value, *rule);
        }
    }

private:
    void member(const std::string& at, const Json& value, const MemberRule& rule) const {
        switch (rule.kind) {
        case MemberRule::Number:
        case MemberRule::Whole:
            inRange(at, value, rule);
            return;
        case MemberRule::Flag:
            if (!value.is_boolean()) fail(at, "expected true or false, got " + value.dump());
            return;
        case MemberRule::Text:
            if (!value.is_string()) fail(at, "expected a string, got " + value.dump());
            return;
        case MemberRule::Choice:
            // The kind is tested first because get<std::string>() would throw a JSON type error,
            // without the source and path, on any other kind.
            if (!value.is_string() || std::find(rule.choices.begin(), rule.choices.end(),
                                                value.get<std::string>()) == rule.choices.end())
                fail(at, "expected one of " + oneOf(rule.choices) + ", got " + value.dump());
            return;
        case MemberRule::AnyObject:
            if (!value.is_object()) fail(at, "expected an object, got " + value.dump());
            return;
        case MemberRule::Keyed:
            keyed(at, value, rule);
            return;
        case MemberRule::List:
            if (!value.is_array()) fail(at, "expected a list, got " + value.dump());
            // The index becomes part of the path: a bad time in the second message is reported at
            // firebase.messages[1].at.
            for (std::size_t i = 0; i < value.size(); ++i)
                members(at + "[" + std::to_string(i) + "]", value[i], *rule.nested);
            return;
        }
    }

    // With precision (whole, 0 to 3), 2 passes, 2.5 fails the kind test and 4 fails the range
    // test. With fill (0 to 1), 1 passes and 1.2 fails.
    void inRange(const std::string& at, const Json& value, const MemberRule& rule) const {
        const bool whole = rule.kind == MemberRule::Whole;
        const std::string expected = std::string("expected ") +
                                     (whole ? "a whole number" : "a number") + " from " +
                                     numberText(rule.min) + " to " + numberText(rule.max);
        if (!(whole ? value.is_number_integer() : value.is_number()))
            fail(at, expected + ", got " + value.dump());
        const double v = value.get<double>();
        // NaN compares false with both limits, so the range tests alone would let it through.
        if (!std::isfinite(v) || v < rule.min || v > rule.max)
            fail(at, expected + ", got " + value.dump());
    }

    void keyed(const std::string& at, const Json& value, const MemberRule& rule) const {
        if (!value.is_object()) fail(at, "expected an object, got " + value.dump());
        for (auto& [key, entry] : value.items()) {
            if (entry.is_null()) continue;
            // A key outside the known ones is only logged and its entry is still checked:
            // admob.formats.Other with a fill of 2 gives a warning and then an error.
            if (!rule.choices.empty() &&
                std::find(rule.choices.begin(), rule.choices.end(), key) == rule.choices.end())
                log::warning(source_ + ": unknown world setting '" + at + "." + key + "'");
            members(at + "." + key, entry, *rule.nested);
        }
    }

    // Leaves by exception, so code after a failed test can rely on the kind just tested.
    [[noreturn]] void fail(const std::string& at, const std::string& problem) const {
        throw SceneError(source_, "", at, problem);
    }

    const std::string& source_;
};

} // namespace

void checkServiceSection(const std::string& source, const std::string& section, const Json& value) {
    if (const MemberRules* rules = sectionRules(section))
        SectionChecker(source).members(section, value, *rules);
}

} // namespace engine
