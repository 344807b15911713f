#pragma once
// Resolves the references of scene data and scenario values:
//   "Canvas/PausePanel"      an object by path from a root
//   "Canvas/Health#Image"    a component of that class on it ("Canvas/Health" alone: the first
//                            component of the field's class)
//   "template:Deer"          a template's root ("template:Deer/Head" an object inside it)
//   "sound:shot"             an asset of the Assets registry
// While a tree is being loaded, paths are looked up in that tree first, then among the
// persistent objects; otherwise in the live world. A reference that names nothing throws
// FieldError.
#include "engine/core/FieldType.h"

#include <vector>

namespace engine {

class World;
class Scenes;

class ReferenceResolver : public FieldContext {
public:
    // `loading` holds the roots of the tree under construction; null resolves in the live world.
    ReferenceResolver(World& world, Scenes& scenes, const std::vector<SceneObject*>* loading);

    SceneObject* object(std::string_view path) override;
    Component* component(std::string_view path, const ClassInfo& cls) override;
    std::shared_ptr<const void> asset(std::string_view reference, std::type_index type) override;

private:
    SceneObject* byPath(std::string_view path) const;

    World& world_;
    Scenes& scenes_;
    const std::vector<SceneObject*>* loading_;
};

} // namespace engine
