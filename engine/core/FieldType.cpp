/*
 * Converts between JSON and reflected values for the field codecs, and keeps the table of enum
 * names they read. Scalar helpers check kind and range before converting. Record helpers walk a
 * class's fields and call each field's own FieldType, which may lead back here for nested records.
 * Bad input is reported by throwing FieldError, and each enclosing level puts its key in front of
 * the message.
 */
#include "engine/core/FieldType.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// Built on first use, so enums can register from static initialisers in other files whatever order
// those run in.
EnumRegistry& EnumRegistry::instance() {
    static EnumRegistry registry;
    return registry;
}

void EnumRegistry::add(std::type_index type, std::string name,
                       std::vector<std::pair<std::string, int>> members) {
    // Registering the same type again replaces its name and members.
    enums_[type] = {std::move(name), std::move(members)};
}

const std::vector<std::pair<std::string, int>>* EnumRegistry::members(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second.second;
}

const std::string& EnumRegistry::name(std::type_index type) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string unnamed = "enum";
    auto it = enums_.find(type);
    return it == enums_.end() ? unnamed : it->second.first;
}

namespace codec {

void expect(bool ok, const char* what, const Json& value) {
    if (!ok) throw FieldError(std::string("expected ") + what + ", got " + value.dump());
}

int integer(const Json& value) {
    expect(value.is_number_integer(), "an integer", value);
    // The range is tested at 64 bits, before narrowing. The unsigned case goes first because
    // reading a huge unsigned value as signed could wrap and seem to fit: 3000000000 is compared
    // as it stands with 2147483647 and refused.
    bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= std::uint64_t(INT32_MAX)
                                           : value.get<std::int64_t>() >= INT32_MIN &&
                                                 value.get<std::int64_t>() <= INT32_MAX;
    if (!fits)
        throw FieldError("expected an integer from " + std::to_string(INT32_MIN) + " to " +
                         std::to_string(INT32_MAX) + ", got " + value.dump());
    return value.get<int>();
}

float number(const Json& value) {
    expect(value.is_number(), "a number", value);
    double v = value.get<double>();
    // Written as a negated <= so that NaN is refused along with values too large for a float.
    if (!(std::fabs(v) <= double(std::numeric_limits<float>::max())))
        throw FieldError("expected a number within +-3.4e38, got " + value.dump());
    return float(v);
}

std::vector<float> numbers(const Json& value, std::size_t count, const char* what) {
    expect(value.is_array() && value.size() == count, what, value);
    std::vector<float> out;
    for (const Json& v : value)
        out.push_back(number(v));
    return out;
}

Json pathOf(const Tracked* target) {
    if (!target) return nullptr;
    if (auto* o = dynamic_cast<const SceneObject*>(target)) return o->path();
    if (auto* c = dynamic_cast<const Component*>(target)) {
        const ClassInfo* cls = c->classInfo();
        return c->object().path() + "#" + (cls ? cls->name : std::string("?"));
    }
    return nullptr;
}

// A registered enum takes a member's name or a number that some member has; other numbers are
// refused, with the names listed. An enum that was not registered takes any 32-bit integer, but no
// name.
int enumValue(std::type_index type, const Json& value) {
    const auto* members = EnumRegistry::instance().members(type);
    if (value.is_number_integer()) {
        int v = integer(value);
        if (!members) return v;
        for (auto& [n, m] : *members)
            if (m == v) return v;
    } else if (value.is_string() && members) {
        for (auto& [n, m] : *members)
            if (n == value.get<std::string>()) return m;
    }
    std::string names;
    if (members)
        for (auto& [n, m] : *members)
            names += (names.empty() ? "" : ", ") + n;
    throw FieldError("expected one of " + EnumRegistry::instance().name(type) + " (" + names +
                     "), got " + value.dump());
}

const ClassInfo& recordClass(std::type_index type) {
    const ClassInfo* cls = Registry::instance().find(type);
    if (!cls) throw FieldError("record type is not registered");
    return *cls;
}

// Only the keys present are written, so fields left out keep the value the record already had. A
// throw part way leaves the earlier fields changed.
void readRecord(const ClassInfo& cls, void* record, const Json& value, FieldContext& context) {
    expect(value.is_object(), "an object", value);
    for (auto& [key, v] : value.items()) {
        const FieldInfo* f = cls.field(key);
        if (!f) throw FieldError(cls.name + " has no field '" + key + "'");
        try {
            f->read(record, v, context);
        } catch (const FieldError& e) {
            // Prefixes build up from the inside out: a bad third element of a list field `points`
            // reads "points: [2]: expected a number, ...".
            throw FieldError(key + ": " + e.what());
        }
    }
    // Runs after all keys are read, so it can compare fields with each other whatever their order
    // in the JSON.
    if (cls.validate) cls.validate(record);
}

Json writeRecord(const ClassInfo& cls, const void* record) {
    Json out = Json::object();
    // address() is given a non-const pointer, hence the cast; the record is only read here.
    for (const FieldInfo* f : cls.allFields())
        out[f->name] = f->type->write(f->address(const_cast<void*>(record)));
    return out;
}

void remapRecord(const ClassInfo& cls, void* record, const RemapTable& table) {
    for (const FieldInfo* f : cls.allFields())
        if (f->type->remap) f->type->remap(f->address(record), table);
}

} // namespace codec
} // namespace engine
