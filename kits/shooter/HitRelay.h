#pragma once
// How the kit's weapons reach what they strike. A hit on an object:
//   - on the default layer (0) raises every int field named `counterField` of its components
//     by one (the hit counters of grazing animals);
//   - calls the bindings of a HitRelay on it with the damage as the argument (a binding whose
//     operation takes none is called without it): scene data wires each zone to its animal;
//   - damages the nearest CharacterDamage on it or above it.
#include "engine/ui/ButtonBinding.h"

#include <string_view>
#include <vector>

namespace kits {

class HitRelay : public engine::Component {
public:
    std::vector<engine::ButtonBinding> onHit;
};

// Whether a hit on `struck` reaches anything: a weapon's ray passes through triggers that
// nothing listens on (pickup volumes, escape zones).
bool hearsHits(const engine::SceneObject& struck, std::string_view counterField);
// Delivers one hit; returns whether anything heard it (flesh rather than scenery).
bool deliverHit(engine::SceneObject& struck, float damage, std::string_view counterField);

} // namespace kits
