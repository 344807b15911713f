#include "render/models/SkinnedDrawList.h"

#include "engine/core/Log.h"
#include "engine/graphics/ModelLibrary.h"

#include <set>

namespace render::models {

engine::ModelMeshCache& sharedModelMeshes() {
    static engine::ModelMeshCache cache;
    return cache;
}

const Skeleton& SkinnedDrawList::skeletonOf(const engine::ModelDescription& d) {
    auto it = skeletons_.find(d.hash);
    if (it == skeletons_.end()) it = skeletons_.emplace(d.hash, Skeleton(d)).first;
    return it->second;
}

void SkinnedDrawList::collect(engine::World& world, const LodView& view) {
    instances_.clear();
    bones_.clear();
    animation_.prune();
    auto& library = world.system<engine::ModelLibrary>();
    double gameTime = world.clock().game;
    for (const engine::SkinnedModel* model : world.findAll<engine::SkinnedModel>()) {
        if (!model->enabled()) continue;
        engine::ModelHandle d;
        try {
            d = library.find(model->modelName());
        } catch (const engine::FieldError& e) {
            // Scene data is checked at load; only code can set a bad name, and it is told once.
            static std::set<std::string> told;
            if (told.insert(model->model).second)
                engine::log::error(model->object().path() + ": " + e.what());
            continue;
        }
        SkinnedInstance instance;
        instance.mesh = sharedModelMeshes().get(*d);
        if (instance.mesh->lods.empty()) continue;
        instance.transform = glm::scale(model->object().localToWorld(), engine::Vec3(model->scale));
        instance.tint = model->tint;
        engine::Vec3 centre = (instance.mesh->boundsMin + instance.mesh->boundsMax) * 0.5f;
        engine::Vec3 worldCentre(instance.transform * engine::Vec4(centre, 1));
        float radius = 0.5f * glm::length(instance.mesh->boundsMax - instance.mesh->boundsMin) *
                       glm::length(engine::Vec3(instance.transform[1]));
        float distance = std::max(glm::length(worldCentre - view.eye), 0.01f);
        float pixels = radius / distance * view.pixelsPerMetre;
        std::size_t lod = 0;
        while (lod < std::size(kLodPixels) && pixels < kLodPixels[lod])
            ++lod;
        instance.lod = std::min(lod, instance.mesh->lods.size() - 1);
        const Skeleton& skeleton = skeletonOf(*d);
        skeleton.skin(animation_.poseOf(*model, *d, skeleton, gameTime), scratch_);
        instance.firstBone = bones_.size();
        instance.boneCount = scratch_.size();
        bones_.insert(bones_.end(), scratch_.begin(), scratch_.end());
        instances_.push_back(std::move(instance));
    }
}

} // namespace render::models
