/*
 * Opens an SDL audio device whose callback pulls samples from the mixer, while update supplies the
 * voices. SDL calls fill on its own thread, so mixer_ is used from two threads. If opening fails,
 * device_ stays 0 and both update and the destructor do nothing.
 */
#include "render/AudioOutput.h"

#include "engine/core/Log.h"
#include "render/QuietStderr.h"

#include <SDL2/SDL.h>

#include <optional>

namespace render {

AudioOutput::AudioOutput() {
    std::optional<QuietStderr> quiet(std::in_place);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        quiet.reset();
        engine::log::warning(std::string("sound: no audio (") + SDL_GetError() +
                             "): playing silently");
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &AudioOutput::fill;
    want.userdata = this;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0); // SDL converts to the card's format
    quiet.reset();
    if (device_ == 0) {
        engine::log::warning(std::string("sound: no audio device (") + SDL_GetError() +
                             "): playing silently");
        // Done here because the destructor returns early when device_ is 0.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // SDL opens a device paused; this starts the callbacks.
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    if (device_ == 0) return;
    // Stops the callback before mixer_ is destroyed.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::update(engine::World& world) {
    if (device_ == 0) return;
    const engine::Audio* audio = world.findSystem<engine::Audio>();
    mixer_.update(audio ? audio->activeVoices() : std::vector<engine::Voice>{});
}

void AudioOutput::fill(void* self, unsigned char* stream, int bytes) {
    // Bytes to mono float samples: 2048 bytes are 512 samples.
    static_cast<AudioOutput*>(self)->mixer_.render(reinterpret_cast<float*>(stream),
                                                   bytes / int(sizeof(float)));
}

} // namespace render
