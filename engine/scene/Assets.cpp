#include "engine/scene/Assets.h"

namespace engine {

void Assets::add(std::string kind, std::string name, std::shared_ptr<const void> asset,
                 std::type_index type) {
    entries_.insert_or_assign({std::move(kind), std::move(name)}, Entry{std::move(asset), type});
}

const Assets::Entry* Assets::find(std::string_view kind, std::string_view name) const {
    auto it = entries_.find(std::pair<std::string, std::string>(kind, name));
    return it == entries_.end() ? nullptr : &it->second;
}

} // namespace engine
