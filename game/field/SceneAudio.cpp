/*
 * Sets one switch on the sources or listeners found in the world, inactive ones included, so an
 * object activated later already carries the setting.
 */
#include "game/field/SceneAudio.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace game::sceneaudio {

void muteAll(engine::World& world, bool mute) {
    for (engine::AudioSource* source : world.findAll<engine::AudioSource>(true))
        source->mute = mute;
}

void enableListeners(engine::World& world) {
    for (engine::AudioListener* listener : world.findAll<engine::AudioListener>(true))
        listener->setEnabled(true);
}

} // namespace game::sceneaudio
