#pragma once
// Builds one tree of scene data into the world, in stages an asynchronous load can spread over
// frames: parse the text, create the objects and their components, read the fields (and run
// each class's validate check), then let the components that ask for it prepare (see
// ScenePreparation.h). Each stage can also go in slices of bounded work, so that
// even a large scene never holds a frame up for long. Nothing wakes: the objects stay inert until
// the caller wakes them. A fault throws a SceneError naming the file, the object path and the
// field, and the builder then destroys every object it made, so a scene never loads half-made.
//
// A scene file is {"objects": [OBJECT, ...]}; a template file is one OBJECT:
//   {"name": "Deer", "tag": "Enemy", "layer": 0, "active": true,
//    "transform": {"position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//    "components": [{"class": "DeerEnemyAI", "enabled": true, "fields": {"speed": 3}}],
//    "children": [OBJECT, ...]}
// Every member but "name" (and a component's "class") may be left out.
#include "engine/core/FieldType.h"
#include "engine/scene/JsonReader.h"

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class World;
class Scenes;
class ClassInfo;
struct ScenePreparation;

class SceneBuilder {
public:
    enum class Shape { Scene, Template };

    // The roots go into scene `sceneId` (World::kTemplateScene for a template). `file` names
    // the source in error messages.
    SceneBuilder(World& world, Scenes& scenes, std::string file, Shape shape, int sceneId);
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    static constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();

    // Each stage does up to its budget of work (bytes of text, objects, components) per call
    // and returns true once the stage is complete; by default it does the whole stage. The
    // stages go in order: setText, parseSome until true, createObjects until true, readFields
    // until true, then prepare until true (a load at once leaves that to the components' wake).
    void setText(std::string text);
    bool parseSome(std::size_t bytes = kAll);
    void parse(std::string_view text) {
        setText(std::string(text));
        parseSome();
    }
    bool createObjects(std::size_t objects = kAll);
    bool readFields(std::size_t components = kAll);
    bool prepare(std::size_t units = kAll);
    // Whether any component made so far has work to do in prepare.
    bool hasPreparation() const { return !toPrepare_.empty(); }
    // How far the current stage has come, 0..1.
    double stageFraction() const;
    // The parsed document, once the fields are read and nothing refers to it any more.
    Json takeDocument();

    const std::vector<SceneObject*>& roots() const { return roots_; }
    // Hands the objects over to the caller; the builder no longer destroys them.
    void release() { released_ = true; }

private:
    struct ToPrepare {
        Component* component;
        const ScenePreparation* preparation;
    };
    struct Pending {
        Component* component;
        const ClassInfo* cls;
        const Json* fields;
    };
    // An object still to create: its data, its parent, where it sits ("children[2]").
    struct ToCreate {
        const Json* json;
        SceneObject* parent;
        std::string where;
    };
    void checkDocument();
    void queueChildren(const Json& list, SceneObject* parent, const char* member);
    void createObject(const ToCreate& next);
    void readFieldsOf(const Pending& p, FieldContext& resolver);
    void createComponent(SceneObject& object, const Json& json, std::size_t index);
    void readTransform(SceneObject& object, const Json& json);
    [[noreturn]] void fail(const std::string& objectPath, const std::string& field,
                           const std::string& problem);

    World& world_;
    Scenes& scenes_;
    std::string file_;
    Shape shape_;
    int sceneId_;
    enum class Stage { Parse, Create, Fields, Prepare, Built };
    Stage stage_ = Stage::Parse;
    std::optional<JsonReader> reader_;
    Json doc_;
    std::vector<SceneObject*> roots_;
    std::vector<ToCreate> toCreate_; // the next one last
    std::size_t objectsTotal_ = 0, objectsMade_ = 0;
    std::vector<Pending> pending_;
    std::size_t fieldsRead_ = 0;
    std::vector<ToPrepare> toPrepare_;
    std::size_t prepared_ = 0;
    bool released_ = false;
};

} // namespace engine
