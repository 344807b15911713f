#pragma once
// Builds one tree of scene data into the world, in three stages an asynchronous load can spread
// over frames: parse the text, create the objects and their components, read the fields (and
// run each class's validate check). Nothing wakes: the objects stay inert until the caller wakes
// them. A fault throws a SceneError naming the file, the object path and the field, and the
// builder then destroys every object it made, so a scene never loads half-made.
//
// A scene file is {"objects": [OBJECT, ...]}; a template file is one OBJECT:
//   {"name": "Deer", "tag": "Enemy", "layer": 0, "active": true,
//    "transform": {"position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//    "components": [{"class": "DeerEnemyAI", "enabled": true, "fields": {"speed": 3}}],
//    "children": [OBJECT, ...]}
// Every member but "name" (and a component's "class") may be left out.
#include "engine/core/FieldType.h"

#include <string>
#include <vector>

namespace engine {

class World;
class Scenes;
class ClassInfo;

class SceneBuilder {
public:
    enum class Shape { Scene, Template };

    // The roots go into scene `sceneId` (World::kTemplateScene for a template). `file` names
    // the source in error messages.
    SceneBuilder(World& world, Scenes& scenes, std::string file, Shape shape, int sceneId);
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    void parse(std::string_view text);
    void createObjects();
    void readFields();

    const std::vector<SceneObject*>& roots() const { return roots_; }
    // Hands the objects over to the caller; the builder no longer destroys them.
    void release() { released_ = true; }

private:
    struct Pending {
        Component* component;
        const ClassInfo* cls;
        const Json* fields;
    };
    SceneObject& createObject(const Json& json, SceneObject* parent, const std::string& where);
    void createComponent(SceneObject& object, const Json& json, std::size_t index);
    void readTransform(SceneObject& object, const Json& json);
    [[noreturn]] void fail(const std::string& objectPath, const std::string& field,
                           const std::string& problem);

    World& world_;
    Scenes& scenes_;
    std::string file_;
    Shape shape_;
    int sceneId_;
    Json doc_;
    std::vector<SceneObject*> roots_;
    std::vector<Pending> pending_;
    bool released_ = false;
};

} // namespace engine
