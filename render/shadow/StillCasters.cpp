/*
 * Boils the scene's plants and resting models down to one hash, and lists them for drawing into a
 * shadow map. key() hashes a few values per component or model and looks at no single plant.
 * gather() walks the same two sources but goes down to each plant. Both pick models with the same
 * test, so they agree on which instances count.
 */
#include "render/shadow/StillCasters.h"

#include "engine/graphics/SkinnedModel.h"
#include "engine/graphics/Vegetation.h"

#include <functional>
#include <string>
#include <string_view>

namespace render {

namespace {
template <class T>
void append(std::string& bytes, const T& value) {
    // Copies raw memory, so a type with padding or owned data would make equal values hash
    // differently.
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A model made from data standing at rest on an object.
bool atRestOnObject(const models::SkinnedInstance& i) {
    return i.still && i.object;
}
} // namespace

std::uint64_t StillCasters::key(engine::World& world, const SceneDrawList& frame) {
    // Serials are never reused, so a level that replaces its plants changes the key.
    std::string bytes;
    for (const engine::Vegetation* v : world.findAll<engine::Vegetation>())
        if (v->enabled()) append(bytes, v->serial());
    for (const models::SkinnedInstance& i : frame.skinned().instances())
        if (atRestOnObject(i)) {
            append(bytes, i.mesh.get());
            append(bytes, i.transform);
            // Only alpha counts: a change of the tint's colour alone keeps the key.
            append(bytes, i.tint.a);
        }
    return std::hash<std::string_view>{}(bytes);
}

void StillCasters::gather(engine::World& world, VegetationDraw& vegetation,
                          const SceneDrawList& frame, const ShadowView& view) {
    // A fresh list each time, so casters of an earlier call don't pile up.
    list_.emplace();
    // A plant thinner than a texel leaves no shadow in the map.
    float texel = (view.boxMax.x - view.boxMin.x) / float(kShadowMapSize);
    for (engine::Vegetation* v : world.findAll<engine::Vegetation>()) {
        if (!v->enabled()) continue;
        const VegetationDraw::Grown& g = vegetation.grown(world, *v);
        for (const Plant& plant : g.plants) {
            if (plant.kind >= v->kinds.size() || plant.kind >= g.kindRadius.size()) continue;
            const engine::PlantKind& kind = v->kinds[plant.kind];
            float radius = g.kindRadius[plant.kind] * plant.scale;
            // With a box 256 wide a texel is 0.25, so plants of radius below 0.125 are dropped.
            if (radius < 0.5f * texel || !view.casts(plant.position, radius)) continue;
            if (!kind.model.empty()) {
                list_->addModel(world, kind.model, plant.transform, {1, 1, 1, 1});
                continue;
            }
            for (const engine::ModelPart& part : kind.parts)
                list_->addPart(plant.transform, part, part.color);
        }
    }
    for (const models::SkinnedInstance& i : frame.skinned().instances())
        if (atRestOnObject(i))
            if (const auto* model = i.object->get<engine::SkinnedModel>())
                list_->addModel(world, model->model, i.transform, i.tint);
}

} // namespace render
