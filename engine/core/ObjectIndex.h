#pragma once
// The world's lookup index: objects by tag, and components by the classes that lookups ask
// for, each list in creation order (objects by creation, then components in their object's
// order), so that a lookup costs the size of its answer rather than of the world. A class is
// indexed from its first lookup on, with every component that is one, including subclasses.
// Visibility (active, inert, template) is the caller's to test.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class SceneObject;

class ObjectIndex {
public:
    using Matcher = std::function<bool(Component*)>;
    using Objects = std::vector<std::unique_ptr<SceneObject>>;

    void added(SceneObject& object); // a new object, with the tag it has
    void retagged(SceneObject& object, std::string_view oldTag);
    void attached(Component& component);
    void removed(SceneObject& object); // destroyed: gone from every list
    void clear();

    const std::vector<SceneObject*>& tagged(std::string_view tag) const;
    // Every component `is` accepts; the list is built from `all` on the first call.
    const std::vector<Component*>& ofClass(std::type_index type, const Matcher& is,
                                           const Objects& all);

private:
    struct ClassList {
        Matcher is;
        std::vector<Component*> members;
    };
    std::map<std::string, std::vector<SceneObject*>, std::less<>> tags_;
    std::map<std::type_index, ClassList> classes_;
};

} // namespace engine
