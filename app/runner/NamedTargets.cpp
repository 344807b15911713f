#include "app/runner/NamedTargets.h"

#include "app/runner/RunError.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"

#include <limits>

namespace runner {

bool readNamedTarget(const Json& json, Target& t) {
    if (!json.is_object() || json.size() != 1) return false;
    for (const char* key : {"tag", "name"}) {
        auto it = json.find(key);
        if (it == json.end()) continue;
        if (!it->is_string() || it->get<std::string>().empty())
            throw RunError(json.dump() + ": \"" + key + "\" must be a non-empty string");
        (std::string_view(key) == "tag" ? t.tag : t.name) = it->get<std::string>();
        t.text = json.dump();
        return true;
    }
    return false;
}

bool isNamedTarget(const Target& t) {
    return !t.tag.empty() || !t.name.empty();
}

engine::SceneObject* resolveNamedTarget(engine::World& world, const Target& t) {
    if (!t.name.empty()) return world.findByName(t.name);
    engine::Camera* camera = engine::Camera::active(world);
    engine::Vec3 from = camera ? camera->object().position() : engine::Vec3(0);
    engine::SceneObject* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (engine::SceneObject* o : world.findAllWithTag(t.tag)) {
        engine::Vec3 d = o->position() - from;
        float d2 = glm::dot(d, d);
        if (d2 < best) {
            best = d2;
            nearest = o;
        }
    }
    return nearest;
}

} // namespace runner
