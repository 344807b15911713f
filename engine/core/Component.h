#pragma once
// Components live on scene objects. Every component has an enabled flag and the lifecycle hooks
// the world calls; behaviours are the components that also take part in start and the per-frame
// update and late update, and own routines.
#include "engine/core/Ref.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
class World;
class ClassInfo;
struct Collision;
class Routine;

class Component : public Tracked {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    SceneObject& object() const { return *object_; }
    World& world() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }
    // The registered class of this component (null for an unregistered class).
    const ClassInfo* classInfo() const;

    // Lifecycle, called by the world. awake runs once, when the object first becomes active.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Physics notifications; `other` is the other side's collider component.
    virtual void onTriggerEnter(Component& /*other*/) {}
    virtual void onTriggerExit(Component& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}

private:
    friend class SceneObject;
    friend class World;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false; // enabled, awoken and on an object active in the hierarchy

protected:
    SceneObject* object_ = nullptr;
    bool isBehaviour_ = false;
};

struct RoutineId {
    std::uint32_t index = 0;
    std::uint64_t serial = 0;
    explicit operator bool() const { return serial != 0; }
};

class Behaviour : public Component {
public:
    Behaviour() { isBehaviour_ = true; }
    Behaviour(const Behaviour& other);
    ~Behaviour() override;

    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}

    // Runs the routine at once up to its first wait; it stops with this behaviour's object
    // (destroyed or deactivated). Starting on an inactive object logs a warning and does nothing.
    RoutineId startRoutine(Routine routine);
    // Starts a routine registered under `name` for this behaviour's class.
    RoutineId startRoutine(std::string_view name);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    // Calls the registered operation `name` (no argument) after `seconds` of game time.
    void invokeLater(std::string_view name, double seconds);
    void cancelInvokes();

private:
    friend class World;
    friend class RoutineScheduler;
    bool started_ = false;
    bool queuedForStart_ = false;
    std::size_t updateIndex_ = SIZE_MAX;  // place in the world's update list
    std::vector<std::uint32_t> routines_; // scheduler slots this behaviour owns
};

} // namespace engine
