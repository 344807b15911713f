#pragma once
// Sound switches the field-hunt directors apply to the whole scene.
#include "engine/core/World.h"

namespace game::sceneaudio {

// Mutes (or unmutes) every audio source in the loaded scenes, active or not.
void muteAll(engine::World& world, bool mute);
// Enables every audio listener in the loaded scenes.
void enableListeners(engine::World& world);

} // namespace game::sceneaudio
