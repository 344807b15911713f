/*
 * Holds the registry of reflected classes and answers lookups by name or type. Each class links to
 * its base, and finding a member, testing ancestry and listing fields all follow that chain.
 * Registration hands back a ClassInfo to be filled in, and lookups afterwards give out pointers
 * into it.
 */
#include "engine/core/Reflection.h"

#include <stdexcept>

namespace engine {

const char* argKindName(ArgKind kind) {
    switch (kind) {
    case ArgKind::None:
        return "none";
    case ArgKind::Int:
        return "int";
    case ArgKind::Float:
        return "float";
    case ArgKind::Bool:
        return "bool";
    case ArgKind::String:
        return "string";
    case ArgKind::Object:
        return "object";
    }
    return "none";
}

// The held type must match exactly, with no conversion: an int 3 is refused by an operation that
// takes a float.
bool OperationInfo::accepts(const OpArg& value) const {
    switch (arg) {
    case ArgKind::None:
        return std::holds_alternative<std::monostate>(value);
    case ArgKind::Int:
        return std::holds_alternative<int>(value);
    case ArgKind::Float:
        return std::holds_alternative<float>(value);
    case ArgKind::Bool:
        return std::holds_alternative<bool>(value);
    case ArgKind::String:
        return std::holds_alternative<std::string>(value);
    case ArgKind::Object:
        return std::holds_alternative<SceneObject*>(value);
    }
    return false;
}

// Searches the class itself before its bases, so a derived entry hides a base entry of the same
// name. The result points into the class's own vector, and adding to that vector later may
// invalidate it.
template <class T>
static const T* findIn(const ClassInfo* cls, std::vector<T> ClassInfo::*list,
                       std::string_view name) {
    for (; cls; cls = cls->base)
        for (const T& item : cls->*list)
            if (item.name == name) return &item;
    return nullptr;
}

void FieldInfo::read(void* instance, const Json& value, FieldContext& context) const {
    void* member = address(instance);
    type->read(member, value, context);
    // Runs after the new value is stored, so the hook sees it; when the read throws, the hook is
    // skipped.
    if (bound) bound(member);
}

const FieldInfo* ClassInfo::field(std::string_view n) const {
    return findIn(this, &ClassInfo::fields, n);
}
const OperationInfo* ClassInfo::operation(std::string_view n) const {
    return findIn(this, &ClassInfo::operations, n);
}
const RoutineInfo* ClassInfo::routine(std::string_view n) const {
    return findIn(this, &ClassInfo::routines, n);
}

// Compares addresses, which relies on one ClassInfo per class. A class counts as being itself.
bool ClassInfo::isA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == &other) return true;
    return false;
}

// Base fields come first, and a name declared in both base and derived is listed twice.
// writeRecord assigns by name, so the derived value wins there, matching what field() finds.
std::vector<const FieldInfo*> ClassInfo::allFields() const {
    std::vector<const FieldInfo*> out;
    if (base) out = base->allFields();
    for (const FieldInfo& f : fields)
        out.push_back(&f);
    return out;
}

Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

ClassInfo& Registry::add(std::string name, std::type_index type) {
    if (byName_.count(name)) throw std::logic_error("class registered twice: " + name);
    // Allocated separately so its address stays fixed: byName_ owns the object, while byType_ and
    // the caller hold plain pointers or references to it.
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->type = type;
    ClassInfo& ref = *info;
    byType_[type] = &ref;
    byName_.emplace(std::move(name), std::move(info));
    return ref;
}

const ClassInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> Registry::all() const {
    std::vector<const ClassInfo*> out;
    for (auto& [name, info] : byName_)
        out.push_back(info.get());
    return out;
}

} // namespace engine
