/*
 * Builds the frame's list of drawable models. collect() empties the last frame's list, finds the
 * enabled components' meshes in one request and adds an instance for each, with bones appended to
 * a shared palette when it is posed; addStill() then appends models at rest. Both go through
 * place(), which sets the culling sphere and from it the level of detail. Skeletons and the names
 * already logged outlive the frame, while the table of still meshes does not.
 */
#include "render/models/SkinnedDrawList.h"

#include "engine/core/Log.h"
#include "engine/graphics/ModelLibrary.h"

namespace render::models {

// The cache is made at the first call and lives until the process ends.
engine::ModelMeshCache& sharedModelMeshes() {
    static engine::ModelMeshCache cache;
    return cache;
}

const Skeleton& SkinnedDrawList::skeletonOf(const engine::ModelDescription& d) {
    // Descriptions with equal hashes share one skeleton. References into a std::map stay valid as
    // others are added, so the result can be held while more are made.
    auto it = skeletons_.find(d.hash);
    if (it == skeletons_.end()) it = skeletons_.emplace(d.hash, Skeleton(d)).first;
    return it->second;
}

void SkinnedDrawList::collect(engine::World& world, const LodView& view) {
    instances_.clear();
    bones_.clear();
    stills_.clear();
    animation_.prune();
    auto& library = world.system<engine::ModelLibrary>();
    std::vector<std::pair<const engine::SkinnedModel*, engine::ModelHandle>> shown;
    std::vector<const engine::ModelDescription*> descriptions;
    for (const engine::SkinnedModel* model : world.findAll<engine::SkinnedModel>()) {
        if (!model->enabled()) continue;
        try {
            shown.emplace_back(model, library.find(model->modelName()));
            // find() throws before either vector grows, so a bad name leaves no gap and index i
            // means the same model in shown, descriptions and meshes.
            descriptions.push_back(shown.back().second.get());
        } catch (const engine::FieldError& e) {
            // Scene data is checked at load; only code can set a bad name, and it is told once.
            if (told_.insert(model->model).second)
                engine::log::error(model->object().path() + ": " + e.what());
        }
    }
    // A scene's first frame meshes (or reads from the cache) all its new models at once.
    auto meshes = sharedModelMeshes().getAll(descriptions);
    double gameTime = world.clock().game;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto& [model, d] = shown[i];
        SkinnedInstance instance;
        instance.mesh = meshes[i];
        if (instance.mesh->lods.empty()) continue;
        place(instance, glm::scale(model->object().localToWorld(), engine::Vec3(model->scale)),
              view);
        instance.tint = model->tint;
        instance.object = &model->object();
        // A model whose animator asks for no pose stands at rest, as a scenery model does.
        const auto* animator = model->object().getInParent<engine::Animator>();
        instance.still = !animator || !poseKindOf(*animator);
        if (!instance.still) {
            const Skeleton& skeleton = skeletonOf(*d);
            animation_.skin(*model, *d, skeleton, gameTime, instance.transform, scratch_);
            // The range is kept as indices, since bones_ may move in memory as it grows. After a
            // model of 20 bones, the next one of 15 has firstBone 20 and boneCount 15.
            instance.firstBone = bones_.size();
            instance.boneCount = scratch_.size();
            bones_.insert(bones_.end(), scratch_.begin(), scratch_.end());
        }
        instances_.push_back(std::move(instance));
    }
}

void SkinnedDrawList::place(SkinnedInstance& instance, const engine::Mat4& transform,
                            const LodView& view) {
    instance.transform = transform;
    const engine::MeshedModel& mesh = *instance.mesh;
    // The middle of the rest bounds, carried to the world. The radius below is half their diagonal
    // with a quarter added (0.5 * 1.25 = 0.625), times the placement's scale: a diagonal of 2 m at
    // scale 1 gives 1.25 m.
    instance.centre =
        engine::Vec3(transform * engine::Vec4((mesh.boundsMin + mesh.boundsMax) * 0.5f, 1));
    // A pose can reach a little beyond the rest pose's bounds (a body lying on its side).
    instance.radius = 0.625f * glm::length(mesh.boundsMax - mesh.boundsMin) *
                      glm::length(engine::Vec3(transform[1]));
    // Comes last, as lodFor() reads the centre and radius just set.
    instance.lod = lodFor(instance, view);
}

std::shared_ptr<const engine::MeshedModel> SkinnedDrawList::stillOf(engine::World& world,
                                                                    std::string_view model) {
    // Looked up once per name and frame. A null result is stored as well, so many plants with one
    // bad name cost a single failed search.
    auto it = stills_.find(model);
    if (it != stills_.end()) return it->second;
    std::shared_ptr<const engine::MeshedModel> mesh;
    constexpr std::string_view kPrefix = "model:";
    try {
        if (!model.starts_with(kPrefix))
            throw engine::FieldError("\"" + std::string(model) + "\" is not \"model:NAME\"");
        engine::ModelHandle d =
            world.system<engine::ModelLibrary>().find(model.substr(kPrefix.size()));
        mesh = sharedModelMeshes().get(*d);
        // A mesh without levels counts as missing, which keeps it out of the list: lodOf() needs
        // at least one level.
        if (mesh->lods.empty()) mesh = nullptr;
    } catch (const engine::FieldError& e) {
        // told_ is not cleared with stills_, so the name fails again next frame but is not logged
        // again.
        if (told_.insert(std::string(model)).second) engine::log::error(e.what());
    }
    return stills_.emplace(std::string(model), std::move(mesh)).first->second;
}

void SkinnedDrawList::addStill(engine::World& world, std::string_view model,
                               const engine::Mat4& transform, engine::Color tint,
                               const LodView& view) {
    std::shared_ptr<const engine::MeshedModel> mesh = stillOf(world, model);
    if (!mesh) return;
    SkinnedInstance instance;
    instance.mesh = std::move(mesh);
    place(instance, transform, view);
    instance.tint = tint;
    instance.still = true;
    instances_.push_back(std::move(instance));
}

std::size_t SkinnedDrawList::lodFor(const SkinnedInstance& instance, const LodView& view) {
    // The floor of 1 cm avoids a division by zero when the eye is at the model's centre.
    float distance = std::max(glm::length(instance.centre - view.eye), 0.01f);
    return lodOf(*instance.mesh, instance.radius / distance * view.pixelsPerMetre);
}

std::size_t SkinnedDrawList::lodOf(const engine::MeshedModel& mesh, float sphereRadiusPixels) {
    // The sphere holds any pose: the model itself is a little smaller.
    float pixels = sphereRadiusPixels * 0.8f;
    std::size_t lod = 0;
    // Thresholds fall from near to far. A radius of 1.25 m seen from 10 m at 600 pixels per metre
    // covers 75 pixels, 60 after the factor of 0.8: below 90 but not below 25, so level 1.
    while (lod < std::size(kLodPixels) && pixels < kLodPixels[lod])
        ++lod;
    // A mesh with fewer levels than the thresholds allow for uses its coarsest.
    return std::min(lod, mesh.lods.size() - 1);
}

} // namespace render::models
