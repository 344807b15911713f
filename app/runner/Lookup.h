#pragma once
// Finds, in the running world, what scenario steps name: components by selector (the instances
// on objects active in the hierarchy come first, in creation order), targets, and field values.
#include "app/runner/Scenario.h"

#include <vector>

namespace engine {
class World;
class Component;
class SceneObject;
struct FieldInfo;
} // namespace engine

namespace runner {

struct Found {
    engine::SceneObject* object = nullptr;
    engine::Component* component = nullptr; // set when the target is a component
};

class Lookup {
public:
    explicit Lookup(engine::World& world) : world_(world) {}

    // Every live instance that matches (active objects first); `activeOnly` keeps only those.
    std::vector<engine::Component*> instances(const Selector& s, bool activeOnly = false) const;
    engine::Component* first(const Selector& s) const;
    // Nothing found leaves both members null.
    Found resolve(const Target& t) const;

    // A field of the component as JSON (references as paths); the class names the field.
    static Json readField(const engine::ClassInfo& cls, engine::Component& c,
                          std::string_view field);
    // Sets a field from JSON as scene data would; throws FieldError for a value of the wrong kind
    // or a reference that names nothing.
    void writeField(const engine::ClassInfo& cls, engine::Component& c, std::string_view field,
                    const Json& value) const;

private:
    Found resolveReference(const Json& value) const;

    engine::World& world_;
};

// The class in `cls`'s chain that registered the field or operation `name`, so that the member is
// reached through that class's own view of the component.
const engine::ClassInfo* fieldOwner(const engine::ClassInfo& cls, std::string_view name);
const engine::ClassInfo* operationOwner(const engine::ClassInfo& cls, std::string_view name);

} // namespace runner
