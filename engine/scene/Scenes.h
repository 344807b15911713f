#pragma once
// Scenes: the scene list, loading a scene in place of the current one (at once or over a few
// frames), the templates, and the notification that the active scene changed. Persistent
// objects survive every replacement; templates are read once and kept inert.
//
// Data lives under one root folder: scenes.json, scenes/<name>.json, templates/<name>.json.
#include "engine/core/World.h"
#include "engine/scene/JsonDisposal.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/SceneLoad.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace engine {

class SceneBuilder;

class Scenes : public WorldSystem {
public:
    explicit Scenes(World& world);
    ~Scenes() override;

    void setDataRoot(std::filesystem::path root);
    const std::filesystem::path& dataRoot() const { return root_; }
    // Read on first use; throws SceneError when scenes.json is missing or malformed.
    const SceneList& list();

    // Replaces the current scene. Between frames it happens at once and a fault throws
    // SceneError; during a frame the whole load happens at the next scene switch and a fault
    // goes to the onLoadFailed listeners.
    void load(std::string_view name);
    void load(int buildIndex);
    // Over a few frames (see SceneLoad); loads take over one after the other, in request order.
    // A fault (no such scene, no file yet, bad data) fails the load and goes to onLoadFailed.
    std::shared_ptr<SceneLoad> loadAsync(std::string_view name, bool allowActivation = true);
    std::shared_ptr<SceneLoad> loadAsync(int buildIndex, bool allowActivation = true);
    // A scene outside the list (tests, tools), loaded at once; throws SceneError.
    const SceneInfo& loadFile(const std::filesystem::path& file, int buildIndex = -1);
    const SceneInfo& loadJson(std::string_view text, std::string name = "Test",
                              int buildIndex = -1);

    const SceneInfo& activeScene() const { return world_.activeScene(); }

    // The root of templates/<name>.json, read on first use and kept inert (never found by
    // lookups, never updated); copy it with World::instantiate. Throws SceneError.
    SceneObject* findTemplate(std::string_view name);

    // Called after each replacement, once the new scene's objects are awake.
    int onActiveSceneChanged(std::function<void(const SceneInfo&)> listener);
    int onLoadFailed(std::function<void(const SceneError&)> listener);
    void removeListener(int id);

private:
    using Request = std::variant<std::string, int>;
    const SceneEntry& resolve(const Request& request);
    std::shared_ptr<SceneLoad> enqueue(Request request, bool allowActivation, bool whole);
    void loadNow(const Request& request);
    const SceneInfo& build(const std::string& file, std::string_view text, std::string name,
                           int buildIndex);
    void replaceWith(SceneBuilder& builder, int sceneId);
    void advanceLoads();
    bool advance(SceneLoad& load);

    World& world_;
    std::filesystem::path root_ = "data";
    std::optional<SceneList> list_;
    std::deque<std::shared_ptr<SceneLoad>> queue_;
    JsonDisposal disposal_; // documents of finished loads, freed a slice per frame
    std::map<std::string, Ref<SceneObject>, std::less<>> templates_;
    std::set<std::string, std::less<>> templatesLoading_;
    int nextListener_ = 1;
    std::vector<std::pair<int, std::function<void(const SceneInfo&)>>> changed_;
    std::vector<std::pair<int, std::function<void(const SceneError&)>>> failed_;
};

} // namespace engine
