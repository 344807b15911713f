#pragma once
// The world runs the frame loop over every scene object. One frame, in order:
//   1. time advances (game step = real step x time scale)
//   2. input is sampled                       (FramePhase::Input)
//   3. a finished scene load may replace the current scene (FramePhase::SceneSwitch)
//   4. start runs for behaviours enabled since the last frame
//   5. physics steps; trigger and collision events are delivered (FramePhase::Physics)
//   6. update runs for every active, enabled behaviour, in creation order
//   7. routines whose wait is over resume; due delayed calls run
//   8. navigation agents and animations advance (FramePhase::Animate)
//   9. late update runs, then the main-thread queue drains (FramePhase::AfterLateUpdate)
//  10. routines waiting for the end of the frame resume (FramePhase::EndOfFrame runs after
//      them); deferred destroys happen.
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/ObjectIndex.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <typeindex>

namespace engine {

class PreferenceStore;

enum class FramePhase { Input, SceneSwitch, Physics, Animate, AfterLateUpdate, EndOfFrame, Count };

// Engine services (physics, navigation, input ...) that live as long as the world.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
};

struct SceneInfo {
    int id = 0;
    std::string name;
    int buildIndex = -1;
};

class World {
public:
    static constexpr int kPersistentScene = 0; // objects that survive scene changes
    static constexpr int kTemplateScene = -1;  // templates: never active, never found

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    // The world being run (the most recently made one that still exists).
    static World* current();

    // --- objects ---
    // A new object, active, in the active scene.
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    // A new object under construction: no lifecycle hook runs until wake() is called on its
    // root. Scene loading builds whole trees this way so that fields are set before awake.
    SceneObject& createInert(std::string name, SceneObject* parent = nullptr, int scene = -2);
    void wake(SceneObject& root);
    // Copies an object tree (a template or a live object). References inside the copy that
    // pointed into the original tree point into the copy. The copy is named "<name>(Clone)";
    // position and rotation are in world space when given.
    SceneObject& instantiate(const SceneObject& original, std::optional<Vec3> position = {},
                             std::optional<Quat> rotation = {}, SceneObject* parent = nullptr);
    // Destroys at the end of this frame, or after `delay` seconds of game time.
    void destroy(SceneObject& object, double delay = 0);
    void markPersistent(SceneObject& object);

    // --- scenes ---
    int addScene(std::string name, int buildIndex);
    void setActiveScene(int id);
    const SceneInfo& activeScene() const { return scenes_.at(activeScene_); }
    const SceneInfo* scene(int id) const;
    // Destroys every object of a scene at once (scene replacement) and forgets the scene.
    void unloadScene(int id);
    std::function<void(const SceneInfo&)> onActiveSceneChanged;

    // --- lookup (templates and objects under construction are never found) ---
    // Active objects only; a name with slashes is a path from a root.
    SceneObject* findByName(std::string_view name) const;
    // Active or not, by path from a root ("Canvas/PausePanel").
    SceneObject* findByPath(std::string_view path) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    Component* findFirst(const ClassInfo& cls, bool includeInactive = false) const;
    std::vector<Component*> findAll(const ClassInfo& cls, bool includeInactive = false) const;
    template <class T>
    T* findFirst(bool includeInactive = false) const {
        for (Component* c : indexOf<T>())
            if (visible(c->object(), includeInactive)) return dynamic_cast<T*>(c);
        return nullptr;
    }
    template <class T>
    std::vector<T*> findAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : indexOf<T>())
            if (visible(c->object(), includeInactive)) out.push_back(dynamic_cast<T*>(c));
        return out;
    }
    std::vector<SceneObject*> roots() const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

    // --- time ---
    const Clock& clock() const { return clock_; }
    double timeScale() const { return clock_.timeScale; }
    void setTimeScale(double scale);
    float deltaTime() const { return float(clock_.delta); }
    // Runs one frame of `realStep` seconds.
    void step(double realStep);
    // True while step() runs: work that frees objects (scene replacement) waits for a boundary.
    bool inFrame() const { return inFrame_; }

    // --- services ---
    RoutineScheduler& routines() { return routines_; }
    Random& random() { return random_; }
    Application& app() { return app_; }
    PreferenceStore& prefs() const;
    bool hasPrefs() const { return prefs_ != nullptr; }
    void setPrefs(std::shared_ptr<PreferenceStore> store) { prefs_ = std::move(store); }

    template <class S>
    S& system() {
        auto it = systems_.find(typeid(S));
        if (it == systems_.end()) {
            auto made = std::make_unique<S>(*this);
            S& s = *made;
            systemOrder_.push_back(typeid(S));
            systems_.emplace(typeid(S), std::move(made));
            return s;
        }
        return static_cast<S&>(*it->second);
    }
    template <class S>
    S* findSystem() const {
        auto it = systems_.find(typeid(S));
        return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
    }
    // Hooks a service into a step of the frame; hooks of a phase run in the order added.
    void onPhase(FramePhase phase, std::function<void()> hook);

private:
    friend class SceneObject;
    friend class Component;
    friend class Behaviour;
    const std::vector<Component*>& indexOf(const ClassInfo& cls) const;
    template <class T>
    const std::vector<Component*>& indexOf() const {
        return index_.ofClass(
            typeid(T), [](Component* c) { return dynamic_cast<T*>(c) != nullptr; }, objects_);
    }
    static bool visible(const SceneObject& o, bool includeInactive) {
        return !o.inert_ && !o.destroyed_ && o.scene_ != kTemplateScene &&
               (includeInactive || o.activeInHierarchy_);
    }
    std::vector<SceneObject*> rootsWhere(const std::function<bool(const SceneObject&)>& keep) const;
    SceneObject& adopt(std::unique_ptr<SceneObject> object, SceneObject* parent);
    SceneObject& copyTree(const SceneObject& original, SceneObject* parent, RemapTable& table);
    void registerBehaviour(Behaviour& b);
    void forgetBehaviour(Behaviour& b);
    void queueStart(Behaviour& b);
    void runStarts();
    void runPhase(FramePhase phase);
    void destroyNow(SceneObject& object);
    void flushDestroys();

    Clock clock_;
    RoutineScheduler routines_{clock_};
    Random random_;
    Application app_;
    std::shared_ptr<PreferenceStore> prefs_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    mutable ObjectIndex index_;          // filled in as lookups first ask for a class
    std::vector<Behaviour*> behaviours_; // creation order; null where destroyed
    std::vector<Ref<Behaviour>> startQueue_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    struct DelayedDestroy {
        double due;
        std::uint64_t order;
        Ref<SceneObject> target;
        bool operator>(const DelayedDestroy& o) const {
            return due != o.due ? due > o.due : order > o.order;
        }
    };
    std::priority_queue<DelayedDestroy, std::vector<DelayedDestroy>, std::greater<>> delayed_;
    std::uint64_t destroyOrder_ = 0;
    bool compactBehaviours_ = false;
    bool inFrame_ = false;
    std::map<int, SceneInfo> scenes_;
    int activeScene_ = kPersistentScene;
    int nextScene_ = 1;
    std::map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
    std::vector<std::type_index> systemOrder_;
    std::vector<std::function<void()>> phases_[int(FramePhase::Count)];
    World* previous_;
};

} // namespace engine
