#pragma once
// A list of scene nodes held by reference: the level director's waypoints are one such list,
// and every animal holds that very list, so a waypoint the director adds reaches them all.
// Scene data writes it as a list of object paths; null is "no list yet".
#include "engine/core/Reflection.h"

#include <memory>
#include <vector>

namespace game {

using NodeList = std::shared_ptr<std::vector<engine::Ref<engine::SceneObject>>>;

NodeList makeNodeList();

} // namespace game

template <>
struct engine::FieldCodec<game::NodeList> {
    static std::string name() { return "shared list of reference"; }
    static void read(void* m, const Json& v, FieldContext& ctx);
    static Json write(const void* m);
    // The list is shared by design: a copied holder keeps sharing it.
    static constexpr auto remap = nullptr;
};
