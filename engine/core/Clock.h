#pragma once
#include <cstdint>

namespace engine {

// The world's two clocks. Game time advances by the real step times the time scale (0 stops
// it); real time always advances by the real step.
struct Clock {
    double game = 0;      // seconds of game time since the world began
    double real = 0;      // seconds of real time since the world began
    double delta = 0;     // game-time step of the current frame
    double realDelta = 0; // real-time step of the current frame
    double timeScale = 1;
    std::uint64_t frame = 0; // frames stepped so far; the first frame is 1
};

// Slack for comparing clock readings: a sum of sixty 1/60 s steps reads as one second.
inline constexpr double kClockEpsilon = 1e-9;

} // namespace engine
