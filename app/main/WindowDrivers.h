#pragma once
// The runner's frame drivers for the window: playing with the mouse and keyboard, or stepping
// to the moment of a screenshot. Each opens its window when the run begins.
#include "app/runner/FrameDriver.h"
#include "render/ScreenshotTaker.h"
#include "render/WindowPlayer.h"

#include <optional>

namespace app {

class PlayDriver : public runner::FrameDriver {
public:
    explicit PlayDriver(render::PlayOptions options) : options_(std::move(options)) {}

    void begin(engine::World& world) override { player_.emplace(world, options_); }
    double beginFrame() override { return player_->beginFrame(); }
    bool endFrame() override { return player_->endFrame(); }
    bool opensLinks() const override { return true; }

private:
    render::PlayOptions options_;
    std::optional<render::WindowPlayer> player_;
};

class ScreenshotDriver : public runner::FrameDriver {
public:
    explicit ScreenshotDriver(render::ScreenshotOptions options) : options_(std::move(options)) {}

    void begin(engine::World& world) override { taker_.emplace(world, options_); }
    double beginFrame() override { return taker_->beginFrame(); }
    bool endFrame() override { return taker_->endFrame(); }
    std::optional<std::filesystem::path> outputFile() const override { return options_.file; }

    bool written() const { return taker_ && taker_->written(); }
    // Why there is no picture: the run ended first, or the file could not be written.
    std::string problem() const;

private:
    render::ScreenshotOptions options_;
    std::optional<render::ScreenshotTaker> taker_;
};

} // namespace app
