#pragma once
// The game's built-in sounds, made in code so that no sound file has to ship: a shot (noise
// burst with a fast decay), a reload (two clicks), a loopable ambience (soft filtered noise),
// a music loop (a melody of sine tones), a UI click, a bullet's impact on flesh (a low thud)
// and the puff of a bullet striking earth or wood. Deterministic: the same samples every run.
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
AudioClip impact();
AudioClip puff();

} // namespace engine::synth
