#pragma once
// Work a component does while its scene loads over frames, once the fields are set and before
// anything wakes, so that a costly start (a navigation mesh) is no single frame's work. The load
// hands out a counted number of units each frame, never a timed one, so every run takes the
// same frames. A class registers its step once, as it registers its fields.
#include <cstddef>
#include <functional>
#include <typeindex>

namespace engine {

class Component;

struct ScenePreparation {
    // Does at most `units` of work and takes what it did off `units`; true once finished.
    std::function<bool(Component&, std::size_t& units)> step;
    // How far it has come, 0..1, for the loading bar.
    std::function<double(const Component&)> fraction;

    static void add(std::type_index type, ScenePreparation preparation);
    // The preparation of a component's class; null when it has none.
    static const ScenePreparation* find(std::type_index type);
};

// Registers T's step(T&, units) and fraction(const T&); returns true so that it can set a flag.
template <class T, class Step, class Fraction>
bool prepareWhileLoading(Step step, Fraction fraction) {
    ScenePreparation::add(
        typeid(T),
        {[step](Component& c, std::size_t& units) { return step(static_cast<T&>(c), units); },
         [fraction](const Component& c) { return fraction(static_cast<const T&>(c)); }});
    return true;
}

} // namespace engine
