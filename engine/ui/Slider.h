#pragma once
// A value between minValue and maxValue (whole numbers when asked); changes call the
// onValueChanged bindings with the new value as their float argument.
#include "engine/core/Component.h"
#include "engine/ui/ButtonBinding.h"

#include <vector>

namespace engine {

class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    bool interactable = true;
    // The maximum lies at the left (bottom) end instead of the right (top): a zoom whose
    // widest view is 1 shows its strongest end at the top.
    bool reversed = false;
    // Bindings whose argument is left out receive the new value.
    std::vector<ButtonBinding> onValueChanged;

    // Clamps (and rounds when wholeNumbers); calls the bindings when the value changed.
    void setValue(float v);
    // The value as a fraction of the range, 0..1.
    float normalizedValue() const;
    // Where the knob sits along the track, 0 at the left (bottom) end, 1 at the other.
    float knobPosition() const { return reversed ? 1 - normalizedValue() : normalizedValue(); }
    void setNormalizedValue(float t);
};

} // namespace engine
