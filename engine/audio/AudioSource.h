#pragma once
// Plays a clip (and one-shot clips over it) through the world's Audio state. Positions advance
// on real time; a clip that does not loop stops at its end. Disabling the source stops it.
// The voices live in the world's Audio, so a copy of a source plays nothing.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class Audio;

class AudioSource : public Component {
public:
    ClipHandle clip;
    float volume = 1; // 0..1
    bool loop = false;
    bool mute = false; // keeps playing, silently
    bool playOnAwake = false;
    // Heard from where it is: full volume within minDistance of the listener's ears, then
    // falling off as one over the distance. Otherwise heard the same everywhere.
    bool spatial = false;
    float minDistance = 10;

    // Plays `clip` from the start (restarts it when already playing or paused).
    void play();
    // Plays `one` once over whatever plays, at volume x volumeScale.
    void playOneShot(ClipHandle one, float volumeScale = 1);
    // Stops the clip and every one-shot.
    void stop();
    void pause();
    void unPause();
    // A clip or a one-shot is playing and not paused.
    bool isPlaying() const;
    // Seconds into the main clip (0 when stopped).
    double time() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    Audio* audio() const; // null once the world's audio is gone
};

} // namespace engine
