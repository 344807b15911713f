#pragma once
// The shadow's casters that stand still: every plant of the scene's Vegetation components and
// the models made from data at rest on objects, wherever the camera looks, so that the kept
// still map (ShadowMap) holds them for any view direction. key() tells, each frame and
// cheaply, what they are; gather() lists those that can cast into a map when it is redrawn.
#include "engine/core/World.h"
#include "render/SceneDrawList.h"
#include "render/shadow/ShadowView.h"
#include "render/terrain/VegetationDraw.h"

#include <cstdint>
#include <optional>

namespace render {

class StillCasters {
public:
    // Changes when a still caster is added, removed, moved or hidden: by the Vegetation
    // components alive and enabled (their plants never move) and the at-rest models of
    // `frame` on objects (their mesh, placement and tint).
    static std::uint64_t key(engine::World& world, const SceneDrawList& frame);
    // The still casters that can throw a shadow into `view`, into list(): the plants' pieces
    // and models and the at-rest models of `frame` on objects.
    void gather(engine::World& world, VegetationDraw& vegetation, const SceneDrawList& frame,
                const ShadowView& view);
    const SceneDrawList& list() const { return *list_; }

private:
    std::optional<SceneDrawList> list_{std::in_place};
};

} // namespace render
