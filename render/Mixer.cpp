/*
 * Keeps a list of playing clips in step with the engine's voices and mixes them into mono samples.
 * update() rebuilds the list, carrying over position and gain for voices it recognises; render()
 * advances both sample by sample. The two run on different threads and share the list under one
 * mutex, so each waits while the other works.
 */
#include "render/Mixer.h"

#include <algorithm>
#include <cmath>

namespace render {

Mixer::Mixer(int sampleRate) : sampleRate_(sampleRate) {}

std::size_t Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return playing_.size();
}

// How far apart two play positions of the same clip are; a loop wraps round.
double Mixer::distance(const Playing& p, const engine::Voice& v) {
    double d = std::abs(p.position - v.position);
    double length = p.clip->length();
    // In a loop of 4 s, positions 3.95 and 0.05 are 3.9 apart directly but only 0.1 across the
    // seam.
    if (v.loop && length > 0) d = std::min(d, length - std::fmod(d, length));
    return d;
}

void Mixer::update(const std::vector<engine::Voice>& voices) {
    std::lock_guard lock(mutex_);
    std::vector<Playing> next;
    next.reserve(voices.size());
    // Marks entries already matched, so two voices of the same clip cannot both continue one
    // entry.
    std::vector<bool> taken(playing_.size(), false);
    for (const engine::Voice& v : voices) {
        // Clips without samples or a valid rate are dropped here; render() relies on that when it
        // indexes the samples.
        if (!v.clip || v.clip->samples.empty() || v.clip->sampleRate <= 0) continue;
        auto best = playing_.end();
        for (auto it = playing_.begin(); it != playing_.end(); ++it) {
            std::size_t i = std::size_t(it - playing_.begin());
            if (taken[i] || it->clip != v.clip || distance(*it, v) > kResyncSeconds) continue;
            if (best == playing_.end() || distance(*it, v) < distance(*best, v)) best = it;
        }
        if (best != playing_.end()) {
            taken[std::size_t(best - playing_.begin())] = true;
            // Position and gain come from the mixer and only the target volume from the engine, so
            // the sound runs on without a jump.
            next.push_back({v.clip, best->position, v.volume, best->gain, v.loop});
        } else {
            // A new voice, or one that was moved by a seek, starts at its full volume with no
            // glide.
            next.push_back({v.clip, v.position, v.volume, v.volume, v.loop});
        }
    }
    playing_ = std::move(next);
}

void Mixer::render(float* out, int frames) {
    std::fill(out, out + frames, 0.0f);
    std::lock_guard lock(mutex_);
    const double step = 1.0 / sampleRate_;
    // The most the gain may move per sample: at 48000 Hz it is 1/480, so going from 0 to 1 takes
    // 480 samples.
    const float glide = float(step / kVolumeGlideSeconds);
    for (Playing& p : playing_) {
        const auto& samples = p.clip->samples;
        const double rate = p.clip->sampleRate;
        const double length = p.clip->length();
        for (int i = 0; i < frames; ++i) {
            // The position is in seconds, so a clip of any sample rate plays at its right speed on
            // the device; the fraction left over blends two neighbouring samples.
            double at = p.position * rate;
            // Rounding can land a position just short of the end on the sample after the last.
            if (p.position >= length || std::size_t(at) >= samples.size()) {
                if (!p.loop) break; // finished: stays silent until the engine lets it go
                p.position = std::fmod(p.position, length);
                at = std::min(p.position * rate, double(samples.size() - 1));
            }
            std::size_t k = std::size_t(at);
            float frac = float(at - double(k));
            float a = samples[k];
            // After the last sample a loop blends towards its first and a one-shot towards
            // silence.
            float b = k + 1 < samples.size() ? samples[k + 1] : (p.loop ? samples[0] : 0.0f);
            p.gain += std::clamp(p.volume - p.gain, -glide, glide);
            out[i] += (a + (b - a) * frac) * p.gain;
            p.position += step;
        }
    }
    // Clamped only after all voices are summed: two at 0.8 make 1.6, which becomes 1.
    for (int i = 0; i < frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace render
