/*
 * Writes the car's speed to a label in late update, and leaves the text as it is while either
 * reference is unset.
 */
#include "kits/vehicle/Speedometer.h"

#include <cmath>
#include <string>

namespace kits {

void Speedometer::lateUpdate() {
    if (!car || !label) return;
    // Metres per second to km/h: -20 gives 72.
    const long kmh = std::lround(std::abs(car->speed) * 3.6f);
    label->setText(std::to_string(kmh) + " km/h");
}

static const bool speedometerRegistered = engine::reflect<Speedometer>("Speedometer")
                                              .field("car", &Speedometer::car)
                                              .field("label", &Speedometer::label)
                                              .done();

} // namespace kits
