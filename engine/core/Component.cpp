/*
 * Implements enabling for components, and routines and delayed calls for behaviours. setEnabled
 * changes the live state and runs the hooks, queueing a behaviour for start. Routines and delayed
 * calls are handed to the world's scheduler with the behaviour as owner, and names are resolved
 * through the registered class first.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// Only the enabled flag is carried over; the copy begins without an object, not awoken and not
// live.
Component::Component(const Component& other) : Tracked(other), enabled_(other.enabled_) {}

World& Component::world() const {
    return object_->world();
}

const ClassInfo* Component::classInfo() const {
    return Registry::instance().find(std::type_index(typeid(*this)));
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The new flag is kept even when no hook may run yet.
    if (!object_ || !object_->activeInHierarchy() || !awoken_) return;
    // Set before the hooks, so isActiveAndEnabled() already gives the new state inside them.
    live_ = on;
    if (on) {
        onEnable();
        if (isBehaviour_) world().queueStart(static_cast<Behaviour&>(*this));
    } else {
        onDisable();
    }
}

Behaviour::Behaviour(const Behaviour& other) : Component(other) {
    // The Component copy constructor leaves this false, and setEnabled relies on it for its
    // downcast.
    isBehaviour_ = true;
}

Behaviour::~Behaviour() {
    if (!routines_.empty()) {
        // Goes through World::current() because it can be null, whereas world() dereferences
        // object_.
        if (World* w = World::current()) w->routines().stopOwned(*this);
    }
}

RoutineId Behaviour::startRoutine(Routine routine) {
    if (!object_ || !object_->activeInHierarchy()) {
        log::warning("routine not started: object '" + (object_ ? object_->name() : "") +
                     "' is inactive");
        return {};
    }
    RoutineId id;
    // start returns the slot and fills in the serial; stopping passes both, and a serial of 0
    // means no routine.
    id.index = world().routines().start(*this, std::move(routine), id.serial);
    return id;
}

RoutineId Behaviour::startRoutine(std::string_view name) {
    const ClassInfo* cls = classInfo();
    const RoutineInfo* info = cls ? cls->routine(name) : nullptr;
    if (!info) {
        log::error("no routine '" + std::string(name) + "' on " +
                   (cls ? cls->name : std::string("an unregistered class")));
        return {};
    }
    // The factory takes an untyped pointer, so the class info converts this component to the one
    // it expects.
    const void* self = cls->fromComponent(this);
    return startRoutine(info->make(const_cast<void*>(self)));
}

void Behaviour::stopRoutine(RoutineId id) {
    if (id) world().routines().stop(id.index, id.serial);
}

void Behaviour::stopAllRoutines() {
    world().routines().stopOwned(*this);
}

void Behaviour::invokeLater(std::string_view name, double seconds) {
    const ClassInfo* cls = classInfo();
    const OperationInfo* op = cls ? cls->operation(name) : nullptr;
    // A delayed call has no argument to pass on, so operations that take one are refused.
    if (!op || op->arg != ArgKind::None) {
        log::error("no operation '" + std::string(name) + "' without argument on " +
                   (cls ? cls->name : std::string("an unregistered class")));
        return;
    }
    world().routines().invokeLater(*this, *op, seconds);
}

void Behaviour::cancelInvokes() {
    world().routines().cancelInvokes(*this);
}

} // namespace engine
