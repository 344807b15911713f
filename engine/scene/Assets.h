#pragma once
// Assets that scene data names as "kind:name" ("sound:shot"). The module that owns a kind of
// asset either registers each asset here, or provides the whole kind from its own registry
// (the audio clips serve "sound" this way); the scene loader hands them to fields.
#include "engine/core/World.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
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
    // Finds an asset of its kind by name; null when there is none.
    using Provider = std::function<std::shared_ptr<const void>(std::string_view name)>;

    explicit Assets(World& world) : world_(world) {}

    // Registers (or replaces) an asset; `type` is the type `asset` points to.
    void add(std::string kind, std::string name, std::shared_ptr<const void> asset,
             std::type_index type);
    template <class T>
    void add(std::string kind, std::string name, std::shared_ptr<const T> asset) {
        add(std::move(kind), std::move(name), std::move(asset), typeid(T));
    }
    // Serves the assets of `kind` (all of `type`) that were not added one by one.
    void provide(std::string kind, std::type_index type, Provider provider);
    // Once per process, from the owner's .cpp: how a world gets ready to serve `kind` (for
    // example by making the system that calls provide). Run the first time a world is asked
    // for an asset of that kind, so scene data never depends on which system was made first.
    static bool registerKind(std::string kind, std::function<void(World&)> prepare);

    std::optional<Entry> find(std::string_view kind, std::string_view name);

private:
    struct Source {
        std::type_index type;
        Provider provider;
    };
    World& world_;
    std::map<std::pair<std::string, std::string>, Entry, std::less<>> entries_;
    std::map<std::string, Source, std::less<>> providers_;
    std::set<std::string, std::less<>> prepared_;
};

} // namespace engine
