#pragma once
// The sound card: an SDL2 audio device fed by a Mixer of the world's voices. Without a device
// the game runs silent, with a warning in the log.
#include "engine/core/World.h"
#include "render/Mixer.h"

#include <memory>

namespace render {

class AudioOutput {
public:
    static constexpr int kSampleRate = 44100;

    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool open() const { return device_ != 0; }
    // Once a frame, after the world stepped: hands the sounding voices to the mixer.
    void update(engine::World& world);

private:
    static void fill(void* self, unsigned char* stream, int bytes);

    Mixer mixer_{kSampleRate};
    unsigned int device_ = 0;
};

} // namespace render
