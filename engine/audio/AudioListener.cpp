/*
 * Registers AudioListener and its one field with reflection during static initialisation, before
 * main runs.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/Reflection.h"

namespace engine {

namespace {
const bool audioListenerRegistered =
    reflect<AudioListener>("AudioListener")
        .field("followsActiveCamera", &AudioListener::followsActiveCamera)
        .done();
} // namespace

} // namespace engine
