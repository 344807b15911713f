#pragma once
// The game's built-in sounds, made in code so that no sound file has to ship: a shot (noise
// burst with a fast decay), a reload (two clicks), a loopable ambience (soft filtered noise),
// a music loop (a melody of sine tones) and a UI click. Deterministic: the same samples every
// run.
#include "engine/audio/AudioClip.h"

#include <vector>

namespace engine::synth {

inline constexpr int kSampleRate = 22050;

std::vector<ClipHandle> builtInClips();

AudioClip shot();
AudioClip reload();
AudioClip ambience();
AudioClip music();
AudioClip click();

} // namespace engine::synth
