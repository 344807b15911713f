/*
 * Reads and writes the shared node list by handing its contents to the codec of the plain vector;
 * an empty pointer and JSON null stand for each other.
 */
#include "game/sniper/NodeList.h"

namespace game {

NodeList makeNodeList() {
    return std::make_shared<std::vector<engine::Ref<engine::SceneObject>>>();
}

} // namespace game

namespace engine {

using Nodes = std::vector<Ref<SceneObject>>;

void FieldCodec<game::NodeList>::read(void* m, const Json& v, FieldContext& ctx) {
    auto& list = *static_cast<game::NodeList*>(m);
    if (v.is_null()) {
        list.reset();
        return;
    }
    // Reading fills a new list and then swaps the pointer, so other holders of the old list keep
    // it unchanged.
    auto nodes = game::makeNodeList();
    FieldCodec<Nodes>::read(nodes.get(), v, ctx);
    list = std::move(nodes);
}

Json FieldCodec<game::NodeList>::write(const void* m) {
    const auto& list = *static_cast<const game::NodeList*>(m);
    return list ? FieldCodec<Nodes>::write(list.get()) : Json();
}

} // namespace engine
