#pragma once
// Paces and shows the frames of a run in place of the headless fixed step: the window steps by
// the wall clock and draws every frame; a screenshot steps a fixed time and keeps one frame.
#include <filesystem>
#include <optional>

namespace engine {
class World;
}

namespace runner {

class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // Once the world's services are set up, before the start scene loads.
    virtual void begin(engine::World& world) = 0;
    // Before each frame: the real seconds the frame steps.
    virtual double beginFrame() = 0;
    // After each frame; false ends the run as quitting does.
    virtual bool endFrame() = 0;
    // A file the driver writes (a screenshot), checked as the trace is before the run starts.
    virtual std::optional<std::filesystem::path> outputFile() const { return std::nullopt; }
    // A player sits at it: links go to the desktop's browser. Otherwise they are only traced.
    virtual bool opensLinks() const { return false; }
};

} // namespace runner
