/*
 * Answers what a selector, target or field name means in the running world, using the registered
 * class information. Selectors yield components, narrowed by their field conditions; a target then
 * builds on the first of these, and may follow a reference held in one of its fields. Nothing is
 * cached, so each call sees the world as it is at that moment.
 */
#include "app/runner/Lookup.h"

#include "app/runner/NamedTargets.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/ReferenceResolver.h"
#include "engine/scene/Scenes.h"
#include "engine/trace/JsonMatch.h"

#include <algorithm>

namespace runner {

using namespace engine;

// Walks from the class towards its bases, so a field registered again in a derived class hides the
// base's.
const ClassInfo* fieldOwner(const ClassInfo& cls, std::string_view name) {
    for (const ClassInfo* c = &cls; c; c = c->base)
        for (const FieldInfo& f : c->fields)
            if (f.name == name) return c;
    return nullptr;
}

const ClassInfo* operationOwner(const ClassInfo& cls, std::string_view name) {
    for (const ClassInfo* c = &cls; c; c = c->base)
        for (const OperationInfo& op : c->operations)
            if (op.name == name) return c;
    return nullptr;
}

// The field must exist somewhere in the class chain: the owner is used without a null check. The
// component is converted to the owner's type first, because the field's address is worked out from
// that type.
Json Lookup::readField(const ClassInfo& cls, Component& c, std::string_view field) {
    const ClassInfo* owner = fieldOwner(cls, field);
    const FieldInfo* f = owner->field(field);
    return f->type->write(f->address(owner->fromComponent(&c)));
}

void Lookup::writeField(const ClassInfo& cls, Component& c, std::string_view field,
                        const Json& value) const {
    const ClassInfo* owner = fieldOwner(cls, field);
    const FieldInfo* f = owner->field(field);
    ReferenceResolver live(world_, world_.system<Scenes>(), nullptr);
    f->read(owner->fromComponent(&c), value, live);
}

std::vector<Component*> Lookup::instances(const Selector& s, bool activeOnly) const {
    std::vector<Component*> all;
    if (s.object.empty()) {
        all = world_.findAll(*s.cls, !activeOnly);
    } else if (SceneObject* o = world_.findByPath(s.object)) {
        if (!activeOnly || o->activeInHierarchy())
            for (auto& c : o->components())
                if (s.cls->fromComponent(c.get())) all.push_back(c.get());
    }
    // Every condition must match for a component to stay; with no conditions they all stay.
    std::erase_if(all, [&](Component* c) {
        for (auto& [field, value] : s.where.items())
            if (!jsonMatches(readField(*s.cls, *c, field), value)) return true;
        return false;
    });
    // Stable, so the order found above survives within the active and the inactive group.
    std::stable_partition(all.begin(), all.end(),
                          [](Component* c) { return c->object().activeInHierarchy(); });
    return all;
}

Component* Lookup::first(const Selector& s) const {
    auto all = instances(s);
    return all.empty() ? nullptr : all.front();
}

// Reads "Canvas/Fire#Button" as the object at Canvas/Fire and its first Button component. Without
// a '#' the whole text is the path and only the object is returned. An unknown class or a
// component the object lacks gives nothing at all, not the bare object.
Found Lookup::resolveReference(const Json& value) const {
    if (!value.is_string()) return {};
    std::string path = value.get<std::string>();
    auto hash = path.find('#');
    SceneObject* o = world_.findByPath(path.substr(0, hash));
    if (!o || hash == std::string::npos) return {o, nullptr};
    const ClassInfo* cls = Registry::instance().find(path.substr(hash + 1));
    if (!cls) return {};
    for (auto& c : o->components())
        if (cls->fromComponent(c.get())) return {o, c.get()};
    return {};
}

Found Lookup::resolve(const Target& t) const {
    if (isNamedTarget(t)) return {resolveNamedTarget(world_, t), nullptr};
    if (!t.selector) return {world_.findByPath(t.path), nullptr};
    Component* c = first(*t.selector);
    if (!c) return {};
    if (t.field.empty()) return {&c->object(), c};
    // A target with a field means what the field refers to, not the component that holds it.
    return resolveReference(readField(*t.selector->cls, *c, t.field));
}

} // namespace runner
