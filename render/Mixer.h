#pragma once
// Mixes the engine's sounding voices for the audio device. The game thread hands over the
// voices once a frame (engine::Audio::activeVoices); the device's thread renders samples from
// them. A voice that was already playing keeps the mixer's own play position while the
// engine's agrees with it, so frame-to-frame jitter never clicks; one the engine no longer
// lists stops (stop, pause, mute by a missing listener), one it starts begins at its position.
#include "engine/audio/Audio.h"

#include <mutex>
#include <vector>

namespace render {

class Mixer {
public:
    // Engine and mixer positions further apart than this are a seek: the mixer jumps.
    static constexpr double kResyncSeconds = 0.2;
    // Volume changes glide over this long instead of stepping.
    static constexpr double kVolumeGlideSeconds = 0.01;

    explicit Mixer(int sampleRate);

    // Game thread, once a frame.
    void update(const std::vector<engine::Voice>& voices);
    // Device thread: `frames` mono samples in -1..1.
    void render(float* out, int frames);

    std::size_t voiceCount() const;
    int sampleRate() const { return sampleRate_; }

private:
    struct Playing {
        engine::ClipHandle clip;
        double position; // seconds
        float volume;    // where the gain glides to
        float gain;      // now
        bool loop;
    };
    static double distance(const Playing& p, const engine::Voice& v);

    const int sampleRate_;
    mutable std::mutex mutex_;
    std::vector<Playing> playing_;
};

} // namespace render
