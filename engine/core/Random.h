#pragma once
// Seeded random numbers, so a headless run with the same seed repeats exactly.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    std::uint64_t next();
    // [0, 1)
    double unit();
    // Whole number in [lo, hi); lo when hi <= lo.
    int range(int lo, int hi);
    // Real number in [lo, hi].
    float range(float lo, float hi);

private:
    std::uint64_t s_[4];
};

} // namespace engine
