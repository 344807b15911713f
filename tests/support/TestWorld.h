#pragma once
// A world for tests: fresh data directory, fixed 1/60 s steps, and helpers to run it.
#include "engine/core/World.h"

#include <filesystem>
#include <functional>

namespace testing_support {

class TestWorld {
public:
    static constexpr double kStep = 1.0 / 60.0;

    TestWorld();
    ~TestWorld();

    engine::World& world() { return world_; }
    engine::World* operator->() { return &world_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    void step(int frames = 1);
    // Steps frames until `seconds` of real time have passed.
    void runFor(double seconds);
    // Steps until the condition holds (checked after each frame); false on timeout.
    bool runUntil(const std::function<bool()>& condition, double timeoutSeconds);

private:
    std::filesystem::path dataDir_;
    engine::World world_;
};

} // namespace testing_support
