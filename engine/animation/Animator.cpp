/*
 * Keeps the parameter map and layers behind an animation state machine and moves them on by game
 * time. The setters write into one map shared by all layers, and advance() adds time to each layer
 * with a state, then lets fireTransitions() test the transitions against that map. Layers are
 * stepped in index order, so a trigger consumed by layer 0 is already down when layer 1 looks.
 * Enabling joins the world's Animation system, which calls advance(), and disabling leaves it.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/Animation.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

#include <cmath>

namespace engine {

namespace {
const bool animatorRegistered =
    reflectEnum<TransitionCondition>("TransitionCondition",
                                     {{"If", int(TransitionCondition::If)},
                                      {"IfNot", int(TransitionCondition::IfNot)},
                                      {"Greater", int(TransitionCondition::Greater)},
                                      {"Less", int(TransitionCondition::Less)},
                                      {"Equals", int(TransitionCondition::Equals)}}) &&
    reflect<AnimatorTransition>("AnimatorTransition")
        .field("from", &AnimatorTransition::from)
        .field("to", &AnimatorTransition::to)
        .field("parameter", &AnimatorTransition::parameter)
        .field("condition", &AnimatorTransition::condition)
        .field("threshold", &AnimatorTransition::threshold)
        .field("layer", &AnimatorTransition::layer)
        .done() &&
    reflect<Animator>("Animator")
        .field("states", &Animator::states)
        .field("transitions", &Animator::transitions)
        .field("speed", &Animator::speed)
        .field("stateLength", &Animator::stateLength)
        .op("SetTrigger", &Animator::setTrigger)
        .done();
} // namespace

// Parameters and layers are not copied: the copy has no current state until awake() or play()
// gives it one.
Animator::Animator(const Animator& other)
    : Component(other), states(other.states), transitions(other.transitions), speed(other.speed),
      stateLength(other.stateLength) {}

// Replaces kind as well as value, so setInt on a name that held a bool turns it into an int, and
// getBool then reads false.
void Animator::set(const std::string& name, ParamKind kind, float value) {
    params_.insert_or_assign(name, Param{kind, value});
}

// A name never set and a name set as another kind both read as 0.
float Animator::read(const std::string& name, ParamKind kind) const {
    auto it = params_.find(name);
    return it != params_.end() && it->second.kind == kind ? it->second.value : 0.0f;
}

void Animator::setBool(const std::string& name, bool v) {
    set(name, ParamKind::Bool, v ? 1.0f : 0.0f);
}
bool Animator::getBool(const std::string& name) const {
    return read(name, ParamKind::Bool) != 0;
}
void Animator::setInt(const std::string& name, int v) {
    set(name, ParamKind::Int, float(v));
}
int Animator::getInt(const std::string& name) const {
    // Ints are stored as float and are exact only up to 16777216; 16777217 reads back as 16777216.
    return int(read(name, ParamKind::Int));
}
void Animator::setFloat(const std::string& name, float v) {
    set(name, ParamKind::Float, v);
}
float Animator::getFloat(const std::string& name) const {
    return read(name, ParamKind::Float);
}
void Animator::setTrigger(const std::string& name) {
    set(name, ParamKind::Trigger, 1);
}
void Animator::resetTrigger(const std::string& name) {
    set(name, ParamKind::Trigger, 0);
}
bool Animator::getTrigger(const std::string& name) const {
    return read(name, ParamKind::Trigger) != 0;
}

// The name is not checked against `states`, and no parameter is touched. Entering layer 2 when
// only layer 0 exists grows the list to three; layer 1 stays empty and advance() skips it.
void Animator::play(std::string state, int layer, float normalizedTime) {
    if (!enabled() || layer < 0) return;
    if (std::size_t(layer) >= layers_.size()) layers_.resize(std::size_t(layer) + 1);
    layers_[std::size_t(layer)] = {std::move(state), normalizedTime};
}

const std::string& Animator::currentState(int layer) const {
    // The result is a reference, so the empty answer needs a string that outlives the call.
    static const std::string none;
    return layer >= 0 && std::size_t(layer) < layers_.size() ? layers_[std::size_t(layer)].state
                                                             : none;
}

float Animator::normalizedTime(int layer) const {
    return layer >= 0 && std::size_t(layer) < layers_.size()
               ? layers_[std::size_t(layer)].normalizedTime
               : 0.0f;
}

// A parameter never set fails every condition, IfNot included. A parameter of the wrong kind fails
// too, so a lowered trigger does not satisfy IfNot.
bool Animator::holds(const AnimatorTransition& t) const {
    auto it = params_.find(t.parameter);
    if (it == params_.end()) return false;
    const Param& p = it->second;
    switch (t.condition) {
    case TransitionCondition::If:
        return (p.kind == ParamKind::Bool || p.kind == ParamKind::Trigger) && p.value != 0;
    case TransitionCondition::IfNot:
        return p.kind == ParamKind::Bool && p.value == 0;
    case TransitionCondition::Greater:
        return (p.kind == ParamKind::Int || p.kind == ParamKind::Float) && p.value > t.threshold;
    case TransitionCondition::Less:
        return (p.kind == ParamKind::Int || p.kind == ParamKind::Float) && p.value < t.threshold;
    case TransitionCondition::Equals:
        // Exact comparison: a float built up in steps may miss the threshold.
        return (p.kind == ParamKind::Int || p.kind == ParamKind::Float) && p.value == t.threshold;
    }
    return false;
}

// The order of `transitions` is the priority: the first match wins.
void Animator::fireTransitions(int layer) {
    Layer& l = layers_[std::size_t(layer)];
    for (const AnimatorTransition& t : transitions) {
        if (t.layer != layer || (!t.from.empty() && t.from != l.state)) continue;
        // An any-state transition into the state already playing would restart it every frame.
        if (t.from.empty() && t.to == l.state) continue;
        if (!holds(t)) continue;
        // holds() has just found this parameter, so the iterator is valid.
        auto it = params_.find(t.parameter);
        // Lowered only when its transition fires; a trigger that no state is waiting for stays up
        // until one is or it is reset.
        if (it->second.kind == ParamKind::Trigger) it->second.value = 0;
        l = {t.to, 0};
        // One transition per step: with A to B and B to C both true, C is reached on the next
        // step.
        return;
    }
}

void Animator::advance(float seconds) {
    if (!isActiveAndEnabled()) return;
    // Guards the division below against a zero or negative length.
    float length = stateLength > 0 ? stateLength : 1;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i].state.empty()) continue;
        // With speed 2 and stateLength 0.5, a step of 0.1 s adds 0.4. The value is not wrapped, so
        // 2.5 means halfway through the third pass.
        layers_[i].normalizedTime += seconds * speed / length;
        fireTransitions(int(i));
    }
}

void Animator::awake() {
    // Layers that play() has already made are left as they are.
    if (layers_.empty() && !states.empty()) layers_.push_back({states.front(), 0});
}

void Animator::onEnable() {
    world().system<Animation>().add(*this);
}

void Animator::onDisable() {
    // Looked up without assuming that the system exists; if there is none, there is no list to
    // leave.
    if (auto* animation = world().findSystem<Animation>()) animation->remove(*this);
}

} // namespace engine
