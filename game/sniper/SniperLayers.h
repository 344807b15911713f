#pragma once
// Layers of the sniper scene. A dead animal's ragdoll lies on its own layer, so that the
// rifle's aim ray passes through the carcass to the living animals behind it.
#include <cstdint>

namespace game {

inline constexpr int kRagdollLayer = 8; // the "layer" of the prey templates' ragdoll parts
inline constexpr std::uint32_t kAimLayers = ~(1u << kRagdollLayer);

} // namespace game
