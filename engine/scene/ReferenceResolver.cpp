/*
 * Turns the reference strings of scene data into objects, components and asset pointers. A
 * component reference goes through object() for its part before '#', and object() sends a plain
 * path to byPath(), which picks between the tree being loaded and the live world. Templates come
 * from Scenes and assets from the Assets system. Apart from the borrowed list of loading roots, no
 * state is kept between calls.
 */
#include "engine/scene/ReferenceResolver.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/Scenes.h"

namespace engine {
namespace {
constexpr std::string_view kTemplatePrefix = "template:";

// Roots may share a name, so a root that lacks the rest of the path doesn't end the search.
// "Canvas/Health" tries "Health" under the first root named "Canvas", then under the next one.
SceneObject* findFrom(const std::vector<SceneObject*>& roots, std::string_view path) {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (SceneObject* root : roots) {
        if (root->name() != first) continue;
        if (slash == std::string_view::npos) return root;
        if (SceneObject* found = root->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}
} // namespace

ReferenceResolver::ReferenceResolver(World& world, Scenes& scenes,
                                     const std::vector<SceneObject*>* loading)
    : world_(world), scenes_(scenes), loading_(loading) {}

// With a loading tree, objects of other scenes that aren't persistent stay out of reach, even if
// their path matches.
SceneObject* ReferenceResolver::byPath(std::string_view path) const {
    if (!loading_) return world_.findByPath(path);
    if (SceneObject* found = findFrom(*loading_, path)) return found;
    std::vector<SceneObject*> persistent;
    for (SceneObject* root : world_.roots())
        if (root->persistent()) persistent.push_back(root);
    return findFrom(persistent, path);
}

SceneObject* ReferenceResolver::object(std::string_view path) {
    if (path.empty()) throw FieldError("an empty path names no object");
    if (path.starts_with(kTemplatePrefix)) {
        std::string_view rest = path.substr(kTemplatePrefix.size());
        auto slash = rest.find('/');
        SceneObject* root;
        // Rethrown as a FieldError, so callers of object() see one kind of fault for a bad
        // reference.
        try {
            root = scenes_.findTemplate(rest.substr(0, slash));
        } catch (const SceneError& e) {
            throw FieldError(std::string("template '") + std::string(rest.substr(0, slash)) +
                             "': " + e.what());
        }
        SceneObject* found =
            slash == std::string_view::npos ? root : root->find(rest.substr(slash + 1));
        if (!found) throw FieldError("template object '" + std::string(rest) + "' does not exist");
        return found;
    }
    SceneObject* found = byPath(path);
    if (!found) throw FieldError("no object '" + std::string(path) + "'");
    return found;
}

// The class after '#' narrows the search, but the component must also be a `cls`, the class the
// field expects. The first component of the named class decides: if it is no `cls`, this throws
// without trying later ones.
Component* ReferenceResolver::component(std::string_view path, const ClassInfo& cls) {
    auto hash = path.find('#');
    SceneObject* target = object(path.substr(0, hash));
    const ClassInfo* wanted = &cls;
    if (hash != std::string_view::npos) {
        std::string name(path.substr(hash + 1));
        wanted = Registry::instance().find(name);
        if (!wanted || !wanted->isComponent) throw FieldError("no component class '" + name + "'");
    }
    for (auto& c : target->components()) {
        if (!wanted->fromComponent(c.get())) continue;
        if (!cls.fromComponent(c.get()))
            throw FieldError("'" + std::string(path) + "' is not a " + cls.name);
        return c.get();
    }
    throw FieldError("'" + target->path() + "' has no " + wanted->name);
}

std::shared_ptr<const void> ReferenceResolver::asset(std::string_view reference,
                                                     std::type_index type) {
    // Split at the first colon: "sound:shot" gives kind "sound" and name "shot", while ":shot" and
    // "sound:" are refused.
    auto colon = reference.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == reference.size())
        throw FieldError("expected an asset reference like \"sound:shot\", got \"" +
                         std::string(reference) + "\"");
    std::string_view kind = reference.substr(0, colon), name = reference.substr(colon + 1);
    std::optional<Assets::Entry> entry = world_.system<Assets>().find(kind, name);
    if (!entry) throw FieldError("no " + std::string(kind) + " asset '" + std::string(name) + "'");
    // The result is an untyped pointer, so this is the last place where a mismatch with the field
    // can be noticed.
    if (entry->type != type)
        throw FieldError("asset '" + std::string(reference) + "' is not of the field's kind");
    return entry->asset;
}

} // namespace engine
