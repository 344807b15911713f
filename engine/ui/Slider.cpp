/*
 * Keeps the value in range and tells the bindings about changes. setNormalizedValue maps a
 * fraction onto the range and hands it to setValue, so both ways in share the clamping, the
 * rounding and the calls.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Reflection.h"

#include <cmath>

namespace engine {

namespace {
const bool sliderRegistered =
    reflect<Slider>("Slider")
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("interactable", &Slider::interactable)
        .field("reversed", &Slider::reversed)
        .field("onValueChanged", &Slider::onValueChanged)
        .op("SetValue", &Slider::setValue)
        .validate([](const Slider& s) {
            checkBindings(s.onValueChanged, ArgKind::Float, "onValueChanged");
        })
        .done();
} // namespace

void Slider::setValue(float v) {
    // Sorted because the range may run backwards, with minValue above maxValue.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    float next = std::isnan(v) ? lo : clampf(v, lo, hi);
    if (wholeNumbers) next = std::round(next);
    // An unchanged value calls nothing, which also ends the chain when a binding sets the slider
    // to the value it already has.
    if (next == value) return;
    value = next;
    // Loops over a copy, so a binding that edits onValueChanged cannot invalidate the iteration.
    const std::vector<ButtonBinding> bindings = onValueChanged;
    for (const ButtonBinding& b : bindings)
        invokeBinding(b, OpArg(value));
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue == minValue) return 0;
    // Works for a backward range too: 7 between 10 and 0 gives -3 / -10 = 0.3.
    return clampf((value - minValue) / (maxValue - minValue), 0, 1);
}

void Slider::setNormalizedValue(float t) {
    setValue(lerpf(minValue, maxValue, clampf(t, 0, 1)));
}

} // namespace engine
