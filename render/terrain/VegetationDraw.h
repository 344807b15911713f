#pragma once
// The plants of the scene's Vegetation components in this frame's view. Each component is
// scattered once, the first time it is seen (PlantScatter), and kept while it lives; every frame
// the plants in view (and those just outside it that may shade it) go into the draw list as
// their kind's primitives. Kinds named "model:NAME" are listed for the model pass instead.
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Vegetation.h"
#include "render/SceneDrawList.h"
#include "render/terrain/PlantScatter.h"

#include <string>
#include <vector>

namespace render {

struct NamedModelInstance {
    std::string model; // "model:NAME"
    engine::Mat4 transform;
    engine::Color tint;
};

class VegetationDraw {
public:
    // Adds the plants that `camera` sees, up to `reach` metres away, and large enough on screen
    // to show at all.
    void collect(engine::World& world, const engine::Camera& camera, float reach,
                 SceneDrawList& out);
    const std::vector<NamedModelInstance>& namedModels() const { return named_; }
    std::size_t plantsInView() const { return inView_; }

    struct Grown {
        engine::Ref<engine::Vegetation> vegetation;
        std::vector<Plant> plants;
        std::vector<float> kindRadius; // bounding sphere of a kind at scale 1, about its foot
    };
    // All the plants of `vegetation`, wherever the view is (the shadow's still casters).
    const Grown& grown(engine::World& world, engine::Vegetation& vegetation);

private:
    std::vector<Grown> grown_;
    std::vector<NamedModelInstance> named_;
    std::size_t inView_ = 0;
};

} // namespace render
