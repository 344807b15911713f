/*
 * Generates a repeatable number sequence from four state words filled from one seed. Each draw
 * advances that state, so an extra call shifts all later results.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
} // namespace

void Random::reseed(std::uint64_t seed) {
    // splitmix advances the seed through its reference, so each word gets a different value.
    for (auto& s : s_)
        s = splitmix(seed);
}

// xoshiro256**: fast, small state, good statistics.
std::uint64_t Random::next() {
    std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

double Random::unit() {
    // The top 53 bits fit a double exactly, and the largest result is just below 1.
    return double(next() >> 11) * 0x1.0p-53;
}

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Computed in 64 bits because hi - lo can overflow an int.
    std::uint64_t span = std::uint64_t(std::int64_t(hi) - lo);
    return int(std::int64_t(lo) + std::int64_t(next() % span));
}

float Random::range(float lo, float hi) {
    if (hi <= lo) return lo;
    return lo + float(double(next() >> 40) / double((1ULL << 24) - 1)) * (hi - lo);
}

} // namespace engine
