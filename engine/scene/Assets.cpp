/*
 * Finds an asset by kind and name, first among those added one by one, then through the kind's
 * provider. The first request for a kind without a provider runs the prepare function registered
 * for it, which may install one through provide().
 */
#include "engine/scene/Assets.h"

namespace engine {
namespace {
// A static inside the function is built on first use, so registerKind() can be called from static
// initialisers in any order.
std::map<std::string, std::function<void(World&)>, std::less<>>& kinds() {
    static std::map<std::string, std::function<void(World&)>, std::less<>> registered;
    return registered;
}
} // namespace

bool Assets::registerKind(std::string kind, std::function<void(World&)> prepare) {
    kinds().insert_or_assign(std::move(kind), std::move(prepare));
    return true;
}

void Assets::add(std::string kind, std::string name, std::shared_ptr<const void> asset,
                 std::type_index type) {
    entries_.insert_or_assign({std::move(kind), std::move(name)}, Entry{std::move(asset), type});
}

void Assets::provide(std::string kind, std::type_index type, Provider provider) {
    providers_.insert_or_assign(std::move(kind), Source{type, std::move(provider)});
}

std::optional<Assets::Entry> Assets::find(std::string_view kind, std::string_view name) {
    auto it = entries_.find(std::pair<std::string, std::string>(kind, name));
    if (it != entries_.end()) return it->second;
    auto source = providers_.find(kind);
    if (source == providers_.end() && !prepared_.count(kind)) {
        // Marked before prepare runs, so that a find() of the same kind from inside it does not
        // start it again.
        prepared_.emplace(kind);
        auto prepare = kinds().find(kind);
        if (prepare != kinds().end()) prepare->second(world_);
        source = providers_.find(kind);
    }
    if (source == providers_.end()) return std::nullopt;
    auto asset = source->second.provider(name);
    if (!asset) return std::nullopt;
    return Entry{std::move(asset), source->second.type};
}

} // namespace engine
