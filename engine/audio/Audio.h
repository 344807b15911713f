#pragma once
// The headless audio state of a world: every voice (a source's clip or a one-shot) with its
// play position. Positions advance on real time at the start of each frame (FramePhase::Input),
// so a voice started in a frame has played one real step at the next. A window backend reads
// activeVoices() each frame and mixes them.
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

#include <optional>
#include <vector>

namespace engine {

class AudioSource;

// What a mixer needs of one sounding voice.
struct Voice {
    ClipHandle clip;
    double position = 0; // seconds into the clip
    float volume = 1;    // source volume x one-shot scale x listener volume; 0 when muted
    bool loop = false;
};

class Audio : public WorldSystem {
public:
    explicit Audio(World& world);

    // Global pause: every voice holds its position and nothing sounds.
    void setPaused(bool on) { paused_ = on; }
    bool paused() const { return paused_; }
    void setListenerVolume(float v);
    float listenerVolume() const { return listenerVolume_; }
    // An enabled AudioListener on an active object exists.
    bool listening() const;
    // Where the first such listener hears from (see AudioListener); none without one.
    std::optional<Vec3> earPosition() const;

    // Voices that sound now: not paused (one by one or globally), with a listener.
    std::vector<Voice> activeVoices() const;

    // --- used by AudioSource ---
    void start(AudioSource& source, ClipHandle clip, float volumeScale, bool main);
    void stop(const AudioSource& source);
    void setSourcePaused(const AudioSource& source, bool on);
    bool playing(const AudioSource& source) const;
    double mainPosition(const AudioSource& source) const;

    // Advances every unpaused voice by `seconds` and drops finished ones.
    void advance(double seconds);

private:
    struct Entry {
        Ref<AudioSource> source;
        ClipHandle clip;
        double position = 0;
        float volumeScale = 1;
        bool main = false; // the source's clip (loops with it) rather than a one-shot
        bool paused = false;
    };
    bool loops(const Entry& e) const;
    float distanceGain(const AudioSource& source, std::optional<Vec3> ears) const;

    World& world_;
    std::vector<Entry> entries_;
    bool paused_ = false;
    float listenerVolume_ = 1;
};

} // namespace engine
