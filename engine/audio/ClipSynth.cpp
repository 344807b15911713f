#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine::synth {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// A small fixed-seed generator so that the sounds never depend on the world's random stream.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return float(state_ >> 8) / float(1u << 23) - 1.0f;
    }

private:
    std::uint32_t state_;
};

AudioClip blank(const char* name, float seconds) {
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = kSampleRate;
    clip.samples.assign(std::size_t(seconds * kSampleRate), 0.0f);
    return clip;
}

// Scales the clip so that its loudest sample reaches `peak`.
void scaleToPeak(AudioClip& clip, float peak) {
    float loudest = 0;
    for (float s : clip.samples)
        loudest = std::max(loudest, std::fabs(s));
    if (loudest > 0)
        for (float& s : clip.samples)
            s *= peak / loudest;
}

float timeAt(std::size_t i) {
    return float(i) / kSampleRate;
}

// A short decaying tick of noise and a high tone, added at `start` seconds.
void addClick(AudioClip& clip, float start, float pitch, float gain) {
    Noise noise(7);
    std::size_t first = std::size_t(start * kSampleRate);
    for (std::size_t i = first; i < clip.samples.size(); ++i) {
        float t = timeAt(i - first);
        if (t > 0.04f) break;
        float envelope = std::exp(-t / 0.006f);
        clip.samples[i] +=
            gain * envelope * (0.6f * std::sin(kTwoPi * pitch * t) + 0.4f * noise.next());
    }
}

// Adds noise smoothed by `smoothing` (the share of each new sample let through: lower is
// duller), rising over `attack` seconds and fading by e every `decay` seconds.
void addSoftNoise(AudioClip& clip, std::uint32_t seed, float smoothing, float decay, float gain,
                  float attack) {
    Noise noise(seed);
    float smooth = 0;
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        float t = timeAt(i);
        smooth += smoothing * (noise.next() - smooth);
        float rise = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
        clip.samples[i] += gain * smooth * rise * std::exp(-t / decay);
    }
}

} // namespace

AudioClip shot() {
    AudioClip clip = blank("shot", 0.6f);
    Noise noise(1);
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        float t = timeAt(i);
        float crack = noise.next() * std::exp(-t / 0.05f);
        float thump = std::sin(kTwoPi * 70.0f * t) * std::exp(-t / 0.12f);
        clip.samples[i] = 0.8f * crack + 0.4f * thump;
    }
    scaleToPeak(clip, 0.9f);
    return clip;
}

AudioClip reload() {
    AudioClip clip = blank("reload", 0.45f);
    addClick(clip, 0.0f, 2400.0f, 0.7f);
    addClick(clip, 0.3f, 1800.0f, 0.8f);
    return clip;
}

// Low-passed noise; the last half second is blended into the first so the loop has no seam.
AudioClip ambience() {
    constexpr float kSeconds = 4.0f, kBlend = 0.5f;
    AudioClip clip = blank("ambience", kSeconds + kBlend);
    Noise noise(3);
    float low = 0;
    for (float& s : clip.samples) {
        low += 0.02f * (noise.next() - low);
        s = low;
    }
    std::size_t loop = std::size_t(kSeconds * kSampleRate);
    std::size_t blend = clip.samples.size() - loop;
    for (std::size_t i = 0; i < blend; ++i) {
        float w = float(i) / float(blend);
        clip.samples[i] = w * clip.samples[i] + (1 - w) * clip.samples[loop + i];
    }
    clip.samples.resize(loop);
    scaleToPeak(clip, 0.3f); // a bed under the game's other sounds
    return clip;
}

AudioClip music() {
    // A major-scale tune, one note every 0.4 s, each with a soft attack and release.
    constexpr float kNote = 0.4f;
    const float notes[] = {261.63f, 329.63f, 392.00f, 329.63f, 349.23f, 440.00f, 392.00f, 329.63f,
                           293.66f, 349.23f, 440.00f, 392.00f, 329.63f, 293.66f, 261.63f, 196.00f};
    AudioClip clip = blank("music", kNote * float(std::size(notes)));
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        float t = timeAt(i);
        std::size_t n = std::min(std::size_t(t / kNote), std::size(notes) - 1);
        float inNote = t - float(n) * kNote;
        float envelope = std::min(inNote / 0.02f, 1.0f) * std::exp(-inNote / 0.25f);
        float f = notes[n];
        clip.samples[i] =
            0.3f * envelope * (std::sin(kTwoPi * f * t) + 0.3f * std::sin(kTwoPi * 2 * f * t));
    }
    return clip;
}

AudioClip impact() {
    AudioClip clip = blank("impact", 0.2f);       // the blood that carries it lasts 0.2 s
    addSoftNoise(clip, 3, 0.08f, 0.07f, 0.6f, 0); // a dull, low-passed slap
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        float t = timeAt(i);
        float thud = std::sin(kTwoPi * (55.0f + 60.0f * std::exp(-t / 0.03f)) * t);
        clip.samples[i] += 0.7f * thud * std::exp(-t / 0.07f);
    }
    scaleToPeak(clip, 0.8f);
    return clip;
}

AudioClip puff() {
    AudioClip clip = blank("puff", 0.4f);
    addSoftNoise(clip, 5, 0.3f, 0.09f, 1, 0.004f); // the hiss of earth or splinters
    scaleToPeak(clip, 0.6f);
    return clip;
}

AudioClip click() {
    AudioClip clip = blank("click", 0.05f);
    addClick(clip, 0.0f, 1000.0f, 0.6f);
    return clip;
}

std::vector<ClipHandle> builtInClips() {
    std::vector<ClipHandle> out;
    for (AudioClip (*make)() : {shot, reload, ambience, music, click, impact, puff})
        out.push_back(std::make_shared<const AudioClip>(make()));
    return out;
}

} // namespace engine::synth
