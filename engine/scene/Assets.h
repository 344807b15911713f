#pragma once
// Assets that scene data names as "kind:name" ("sound:shot"). The module that owns a kind of
// asset registers its assets here under that kind; the scene loader hands them to fields.
#include "engine/core/World.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Assets : public WorldSystem {
public:
    struct Entry {
        std::shared_ptr<const void> asset;
        std::type_index type;
    };

    explicit Assets(World&) {}

    // Registers (or replaces) an asset; `type` is the type `asset` points to.
    void add(std::string kind, std::string name, std::shared_ptr<const void> asset,
             std::type_index type);
    template <class T>
    void add(std::string kind, std::string name, std::shared_ptr<const T> asset) {
        add(std::move(kind), std::move(name), std::move(asset), typeid(T));
    }
    // Null when nothing is registered under that kind and name.
    const Entry* find(std::string_view kind, std::string_view name) const;

private:
    std::map<std::pair<std::string, std::string>, Entry, std::less<>> entries_;
};

} // namespace engine
