/*
 * Turns a JSON document into inert objects with their components through a row of stages, where
 * stage_ decides which call does work. Parsing leaves the document in doc_; creation walks it with
 * the stack toCreate_ and notes in pending_ and toPrepare_ what later stages owe each component.
 * Fields come only after every object exists, because a reference may name an object that stands
 * later in the data. toCreate_ and pending_ point into doc_, so the document has to stay in place
 * and unchanged until the fields are read.
 */
#include "engine/scene/SceneBuilder.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/ReferenceResolver.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/ScenePreparation.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {
constexpr std::array kObjectMembers = {"name",      "tag",        "layer",   "active",
                                       "transform", "components", "children"};
constexpr std::array kComponentMembers = {"class", "enabled", "fields"};
constexpr std::array kTransformMembers = {"position", "rotation", "scale"};

// Returns the first key that is not in `known`, or null when all are. The pointer belongs to
// `json` and is good only as long as that value lives.
template <std::size_t N>
const char* unknownMember(const Json& json, const std::array<const char*, N>& known) {
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key(); // a key of the object itself: outlives the loop
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
            return key.c_str();
    }
    return nullptr;
}

// A value as it appears in a message, cut short when long.
std::string brief(const Json& value) {
    std::string text = value.dump();
    // A text of 61 characters becomes 57 plus the three dots, so the result is never longer than
    // 60.
    return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

// A field context that refuses references: the transform holds none.
struct NoReferences : FieldContext {
    SceneObject* object(std::string_view) override { throw FieldError("no references here"); }
    Component* component(std::string_view, const ClassInfo&) override {
        throw FieldError("no references here");
    }
    std::shared_ptr<const void> asset(std::string_view, std::type_index) override {
        throw FieldError("no references here");
    }
};
} // namespace

SceneBuilder::SceneBuilder(World& world, Scenes& scenes, std::string file, Shape shape, int sceneId)
    : world_(world), scenes_(scenes), file_(std::move(file)), shape_(shape), sceneId_(sceneId) {}

// Cleans up after a load that was not released. A scene has its own id and goes as a whole;
// templates share World::kTemplateScene, so only the roots this builder made are destroyed. That
// is why roots_ must list a root as soon as it exists.
SceneBuilder::~SceneBuilder() {
    if (released_) return;
    if (shape_ == Shape::Scene) {
        world_.unloadScene(sceneId_);
    } else {
        for (SceneObject* root : roots_)
            world_.destroy(*root);
    }
}

void SceneBuilder::fail(const std::string& objectPath, const std::string& field,
                        const std::string& problem) {
    throw SceneError(file_, objectPath, field, problem);
}

void SceneBuilder::setText(std::string text) {
    reader_.emplace(std::move(text), file_);
    stage_ = Stage::Parse;
}

// Returns true at once when the stage is already past, so a repeated call does no harm. The
// document moves into doc_ before checkDocument runs, since the entries queued there keep pointers
// into it.
bool SceneBuilder::parseSome(std::size_t bytes) {
    if (stage_ != Stage::Parse) return true;
    if (!reader_->read(bytes)) return false;
    doc_ = reader_->take();
    reader_.reset();
    checkDocument();
    stage_ = Stage::Create;
    return true;
}

void SceneBuilder::checkDocument() {
    if (shape_ == Shape::Template) {
        if (!doc_.is_object()) fail("", "", "a template is one object, got " + brief(doc_));
        // The root of a template has no parent and no position to name, so an error about its
        // missing name carries an empty object path.
        toCreate_.push_back({&doc_, nullptr, ""});
    } else {
        if (!doc_.is_object())
            fail("", "", "a scene is an object with \"objects\", got " + brief(doc_));
        if (const char* key = unknownMember(doc_, std::array{"objects"}))
            fail("", key, "unknown member (a scene has only \"objects\")");
        if (!doc_.contains("objects") || !doc_["objects"].is_array())
            fail("", "objects", "expected an array of objects");
        queueChildren(doc_["objects"], nullptr, "objects");
    }
    // Counted ahead for the progress of the next stage; shapes are checked as objects are made.
    std::vector<const Json*> stack{&doc_};
    // Walks with its own stack instead of recursion. A scene with two objects, one of them with
    // one child, counts 4 values including the document, and the correction below makes that 3.
    while (!stack.empty()) {
        const Json& json = *stack.back();
        stack.pop_back();
        if (!json.is_object()) continue;
        ++objectsTotal_;
        for (const char* member : {"objects", "children"})
            if (auto list = json.find(member); list != json.end() && list->is_array())
                for (const Json& child : *list)
                    stack.push_back(&child);
    }
    if (shape_ == Shape::Scene) --objectsTotal_; // the document itself is no object
}

// Queued last first, so that objects are made in the order of the data, parents first.
void SceneBuilder::queueChildren(const Json& list, SceneObject* parent, const char* member) {
    // The index is tested before it is lowered, so an empty list queues nothing and the unsigned
    // counter ends cleanly at 0. Three children are pushed as 2, 1, 0, which leaves 0 at the back
    // to be taken first.
    for (std::size_t i = list.size(); i-- > 0;)
        toCreate_.push_back(
            {&list[i], parent, std::string(member) + "[" + std::to_string(i) + "]"});
}

// Called too early it returns false and called too late true, both without work. With 600 objects
// and a budget of 250, three calls make 250, 250 and 100, and the third returns true.
bool SceneBuilder::createObjects(std::size_t objects) {
    if (stage_ != Stage::Create) return stage_ > Stage::Create;
    for (std::size_t made = 0; made < objects && !toCreate_.empty(); ++made) {
        // The entry is moved out and popped first because createObject pushes the children onto
        // the same vector, which could invalidate a reference to its last element and would put
        // them on top of it.
        ToCreate next = std::move(toCreate_.back());
        toCreate_.pop_back();
        createObject(next);
        ++objectsMade_;
    }
    if (!toCreate_.empty()) return false;
    stage_ = Stage::Fields;
    return true;
}

// Makes one object, attaches its components and queues its children. Until the object exists,
// errors name its place in the data, such as "Canvas/children[2]"; afterwards they use its real
// path. Children land on top of the stack, so A, its child A1 and A's sibling B are made in the
// order A, A1, B.
void SceneBuilder::createObject(const ToCreate& next) {
    const Json& json = *next.json;
    SceneObject* parent = next.parent;
    std::string parentPath = parent ? parent->path() + "/" : "";
    const std::string& where = next.where;
    if (!json.is_object()) fail(parentPath + where, "", "expected an object, got " + brief(json));
    auto name = json.find("name");
    if (name == json.end() || !name->is_string() || name->get<std::string>().empty())
        fail(parentPath + where, "name", "every object needs a name (a non-empty string)");
    if (name->get<std::string>().find_first_of("/#") != std::string::npos)
        fail(parentPath + where, "name", "a name cannot hold '/' or '#', they separate paths");

    SceneObject& o = world_.createInert(name->get<std::string>(), parent, parent ? -2 : sceneId_);
    if (!parent) roots_.push_back(&o); // at once, so that a failure below still destroys it
    if (const char* key = unknownMember(json, kObjectMembers))
        fail(o.path(), key, "unknown member");
    // Handles only the plain members; name is already used, and components and children follow
    // below, once this loop has set the tag, layer, active flag and transform.
    for (auto& [key, value] : json.items()) {
        if (key == "tag") {
            if (!value.is_string()) fail(o.path(), key, "expected a string, got " + brief(value));
            o.setTag(value.get<std::string>());
        } else if (key == "layer") {
            // The range is checked in the wide type before the value is narrowed to int, so a
            // large number is refused rather than cut down to a valid layer.
            if (!value.is_number_integer() || value.get<long long>() < 0 ||
                value.get<long long>() > 31)
                fail(o.path(), key, "expected a layer number 0..31, got " + brief(value));
            o.setLayer(value.get<int>());
        } else if (key == "active") {
            if (!value.is_boolean())
                fail(o.path(), key, "expected true or false, got " + brief(value));
            o.setActive(value.get<bool>());
        } else if (key == "transform") {
            readTransform(o, value);
        }
    }
    if (auto comps = json.find("components"); comps != json.end()) {
        if (!comps->is_array()) fail(o.path(), "components", "expected an array");
        for (std::size_t i = 0; i < comps->size(); ++i)
            createComponent(o, (*comps)[i], i);
    }
    if (auto kids = json.find("children"); kids != json.end()) {
        if (!kids->is_array()) fail(o.path(), "children", "expected an array");
        queueChildren(*kids, &o, "children");
    }
}

void SceneBuilder::readTransform(SceneObject& o, const Json& json) {
    if (!json.is_object()) fail(o.path(), "transform", "expected an object, got " + brief(json));
    if (const char* key = unknownMember(json, kTransformMembers))
        fail(o.path(), std::string("transform.") + key, "unknown member");
    NoReferences none;
    // A member left out keeps what the new object started with. A FieldError knows neither file
    // nor object, so it is turned into a SceneError that names both.
    auto read = [&](const char* key, auto apply) {
        auto it = json.find(key);
        if (it == json.end()) return;
        try {
            apply(*it);
        } catch (const FieldError& e) {
            fail(o.path(), std::string("transform.") + key, e.what());
        }
    };
    // Each value is read into a local first and set last, so a read that throws leaves the
    // object's transform as it was.
    read("position", [&](const Json& j) {
        Vec3 v;
        FieldCodec<Vec3>::read(&v, j, none);
        checkExtent(Extent::Coordinate, v);
        o.setLocalPosition(v);
    });
    read("rotation", [&](const Json& j) {
        Quat q;
        FieldCodec<Quat>::read(&q, j, none);
        o.setLocalRotation(q);
    });
    read("scale", [&](const Json& j) {
        Vec3 v;
        FieldCodec<Vec3>::read(&v, j, none);
        checkExtent(Extent::Scale, v);
        o.setLocalScale(v);
    });
}

// Checks the entry completely before anything is created, then attaches the component and records
// it for the later stages. Fields are only noted here, not read.
void SceneBuilder::createComponent(SceneObject& o, const Json& json, std::size_t index) {
    std::string where = "components[" + std::to_string(index) + "]";
    if (!json.is_object()) fail(o.path(), where, "expected an object, got " + brief(json));
    if (const char* key = unknownMember(json, kComponentMembers))
        fail(o.path(), where + "." + key, "unknown member");
    auto cls = json.find("class");
    if (cls == json.end() || !cls->is_string()) fail(o.path(), where, "needs a \"class\" name");
    const std::string& name = cls->get_ref<const std::string&>();
    const ClassInfo* info = Registry::instance().find(name);
    if (!info) fail(o.path(), where, "no class '" + name + "'");
    if (!info->isComponent || !info->create)
        fail(o.path(), where, "'" + name + "' is not a component that scene data can create");
    // Stays null when the data has no fields; readFieldsOf then sets nothing but still runs the
    // validate checks.
    const Json* fields = nullptr;
    if (auto f = json.find("fields"); f != json.end()) {
        if (!f->is_object()) fail(o.path(), name, "\"fields\" must be an object");
        fields = &*f;
    }
    bool enabled = true;
    if (auto e = json.find("enabled"); e != json.end()) {
        if (!e->is_boolean()) fail(o.path(), name + ".enabled", "expected true or false");
        enabled = e->get<bool>();
    }
    std::unique_ptr<Component> made = info->create();
    // Taken before the move, because `made` is empty once attach has been given the component.
    Component& c = *made;
    o.attach(std::move(made));
    c.setEnabled(enabled);
    pending_.push_back({&c, info, fields});
    // The lookup uses the exact class, so a step registered for a base class is not found for a
    // class derived from it.
    if (const ScenePreparation* preparation = ScenePreparation::find(info->type))
        toPrepare_.push_back({&c, preparation});
}

// The budget counts components, not fields: one with many fields still goes in a single call. The
// resolver gets roots_, so paths are looked up in this unfinished tree first.
bool SceneBuilder::readFields(std::size_t components) {
    if (stage_ != Stage::Fields) return stage_ > Stage::Fields;
    ReferenceResolver resolver(world_, scenes_, &roots_);
    for (std::size_t n = 0; n < components && fieldsRead_ < pending_.size(); ++n)
        readFieldsOf(pending_[fieldsRead_++], resolver);
    if (fieldsRead_ < pending_.size()) return false;
    // Drops the last pointers into doc_, which is what lets takeDocument give it away from the
    // next stage on.
    pending_.clear();
    stage_ = Stage::Prepare;
    return true;
}

// All steps in a call draw on the same `units`: with 5 units, a component that finishes after 2
// leaves 3 for the next. A step may be called with 0 left, and the slice ends when one returns
// false. prepared_ stays on that component, so the next call resumes with it.
bool SceneBuilder::prepare(std::size_t units) {
    if (stage_ != Stage::Prepare) return stage_ > Stage::Prepare;
    for (; prepared_ < toPrepare_.size(); ++prepared_) {
        const ToPrepare& next = toPrepare_[prepared_];
        if (!next.preparation->step(*next.component, units)) return false;
    }
    stage_ = Stage::Built;
    return true;
}

// Sets the given fields first and validates afterwards, so a check sees the component with all its
// values whatever their order in the data. Fields left out keep the values the component was
// created with.
void SceneBuilder::readFieldsOf(const Pending& p, FieldContext& resolver) {
    void* self = p.cls->fromComponent(p.component);
    if (p.fields)
        for (auto& [key, value] : p.fields->items()) {
            const FieldInfo* f = p.cls->field(key);
            if (!f) fail(p.component->object().path(), p.cls->name + "." + key, "no such field");
            try {
                f->read(self, value, resolver);
            } catch (const std::exception& e) {
                fail(p.component->object().path(), p.cls->name + "." + key, e.what());
            }
        }
    // Runs from the component's own class up through its bases, and each check gets the pointer
    // that fits its own class.
    for (const ClassInfo* c = p.cls; c; c = c->base) {
        if (!c->validate) continue;
        try {
            c->validate(c->fromComponent(p.component));
        } catch (const std::exception& e) {
            fail(p.component->object().path(), p.cls->name, e.what());
        }
    }
}

// Before the fields are read it gives an empty Json and leaves doc_ alone. After that it moves the
// document out, so it is meant to be taken once.
Json SceneBuilder::takeDocument() {
    return stage_ >= Stage::Prepare ? std::move(doc_) : Json();
}

// Empty work counts as complete, which also avoids dividing by zero. In Prepare, with four
// components, one finished and the second half done, the result is 1.5 / 4 = 0.375.
double SceneBuilder::stageFraction() const {
    switch (stage_) {
    case Stage::Parse:
        return reader_ ? reader_->fraction() : 0;
    case Stage::Create:
        return objectsTotal_ ? double(objectsMade_) / double(objectsTotal_) : 1;
    case Stage::Fields:
        return pending_.empty() ? 1 : double(fieldsRead_) / double(pending_.size());
    case Stage::Prepare:
        if (prepared_ >= toPrepare_.size()) return 1;
        return (double(prepared_) +
                toPrepare_[prepared_].preparation->fraction(*toPrepare_[prepared_].component)) /
               double(toPrepare_.size());
    case Stage::Built:
        break;
    }
    return 1;
}

} // namespace engine
