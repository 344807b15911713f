#include "render/AudioOutput.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>

namespace render {

AudioOutput::AudioOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log::warning(std::string("sound: no audio: ") + SDL_GetError());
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
    if (device_ == 0) {
        engine::log::warning(std::string("sound: no audio device: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::update(engine::World& world) {
    if (device_ == 0) return;
    const engine::Audio* audio = world.findSystem<engine::Audio>();
    mixer_.update(audio ? audio->activeVoices() : std::vector<engine::Voice>{});
}

void AudioOutput::fill(void* self, unsigned char* stream, int bytes) {
    static_cast<AudioOutput*>(self)->mixer_.render(reinterpret_cast<float*>(stream),
                                                   bytes / int(sizeof(float)));
}

} // namespace render
