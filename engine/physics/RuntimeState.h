#pragma once
// A component's runtime state that a copy of the component starts without: a template's copy
// gets a body, an agent slot or a mesh of its own when it is enabled, never its original's.
namespace engine {

template <class State>
struct RuntimeState : State {
    RuntimeState() = default;
    RuntimeState(const RuntimeState&) : State() {}
    RuntimeState& operator=(const RuntimeState&) { return *this; }
    void reset() { static_cast<State&>(*this) = State(); }
};

} // namespace engine
