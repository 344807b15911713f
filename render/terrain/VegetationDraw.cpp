#include "render/terrain/VegetationDraw.h"

#include "engine/graphics/ModelLibrary.h"
#include "engine/physics/GroundCollider.h"
#include "render/models/SkinnedDrawList.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace render {

using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

namespace {
// Plants this far outside the view may still throw their shadows into it.
constexpr float kShadowMargin = 12;
// Plants whose radius covers less of half the screen's height than this are not drawn (about
// five pixels at 720 lines).
constexpr float kSmallestOnScreen = 0.014f;

// About the plant's foot, at scale 1; a model's from its meshed bounds.
float kindRadius(engine::World& world, const engine::PlantKind& kind) {
    float r = 1;
    constexpr std::string_view kPrefix = "model:";
    if (std::string_view(kind.model).starts_with(kPrefix)) {
        try {
            engine::ModelHandle d =
                world.system<engine::ModelLibrary>().find(kind.model.substr(kPrefix.size()));
            auto mesh = models::sharedModelMeshes().get(*d);
            r = std::max({r, glm::length(mesh->boundsMin), glm::length(mesh->boundsMax)});
        } catch (const engine::FieldError&) {
            // The model pass tells of a bad name; the plant keeps the smallest radius.
        }
    }
    for (const engine::ModelPart& p : kind.parts)
        r = std::max(r, glm::length(p.offset) + 0.5f * glm::length(p.size));
    return r;
}

// The side and near planes of a view-projection's frustum (from the rows of the matrix),
// normalised, facing in.
std::array<Vec4, 5> frustumPlanes(const Mat4& m) {
    Mat4 t = glm::transpose(m);
    std::array<Vec4, 5> planes{t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2]};
    for (Vec4& p : planes)
        p /= glm::length(Vec3(p));
    return planes;
}

bool inFrustum(const std::array<Vec4, 5>& planes, Vec3 centre, float radius) {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
}
} // namespace

const VegetationDraw::Grown& VegetationDraw::grown(engine::World& world, engine::Vegetation& v) {
    std::erase_if(grown_, [](const Grown& g) { return !g.vegetation; });
    for (const Grown& g : grown_)
        if (g.vegetation.get() == &v) return g;
    std::vector<const engine::GroundCollider*> grounds;
    for (const engine::GroundCollider* g : world.findAll<engine::GroundCollider>())
        if (g->enabled()) grounds.push_back(g);
    Grown g{&v, scatterPlants(v, GroundSurface(std::move(grounds))), {}};
    for (const engine::PlantKind& kind : v.kinds)
        g.kindRadius.push_back(kindRadius(world, kind));
    grown_.push_back(std::move(g));
    return grown_.back();
}

void VegetationDraw::collect(engine::World& world, const engine::Camera& camera, float reach,
                             SceneDrawList& out) {
    named_.clear();
    inView_ = 0;
    std::array<Vec4, 5> frustum = frustumPlanes(camera.projectionMatrix() * camera.viewMatrix());
    Vec3 eye = camera.object().position();
    float focal = 1 / std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    for (engine::Vegetation* v : world.findAll<engine::Vegetation>()) {
        if (!v->enabled()) continue;
        const Grown& g = grown(world, *v);
        for (const Plant& plant : g.plants) {
            if (plant.kind >= v->kinds.size() || plant.kind >= g.kindRadius.size()) continue;
            const engine::PlantKind& kind = v->kinds[plant.kind];
            float radius = g.kindRadius[plant.kind] * plant.scale;
            float distance = glm::length(plant.position - eye);
            if (distance > reach + radius || radius * focal < kSmallestOnScreen * distance ||
                !inFrustum(frustum, plant.position, radius + kShadowMargin))
                continue;
            ++inView_;
            if (!kind.model.empty()) {
                named_.push_back(
                    {kind.model, plant.transform, plantColor({1, 1, 1, 1}, plant, kind.hueJitter)});
                continue;
            }
            for (const engine::ModelPart& part : kind.parts)
                out.addPart(plant.transform, part, plantColor(part.color, plant, kind.hueJitter));
        }
    }
}

} // namespace render
