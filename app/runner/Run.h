#pragma once
// One headless run: the world and its services set up from the options, the start scene, then
// either a fixed time or a scenario, and the store flushed at the end.
#include "app/runner/FrameDriver.h"
#include "app/runner/Options.h"
#include "app/runner/OutputGuard.h"
#include "app/runner/Paths.h"
#include "app/runner/Scenario.h"
#include "app/runner/TraceWiring.h"
#include "engine/core/World.h"

#include <fstream>
#include <optional>
#include <ostream>

namespace engine {
class Trace;
class DataDirectoryLock;
} // namespace engine

namespace runner {

class Run {
public:
    // How long a run without a scenario and without --seconds lasts.
    static constexpr double kDefaultSeconds = 10;

    // Without a driver frames step the fixed --dt; with one (the window) the driver paces them.
    Run(Options options, std::filesystem::path gameData, std::ostream& out, std::ostream& err,
        FrameDriver* driver = nullptr);
    ~Run();
    int execute();

private:
    struct Ended {};        // the game quit
    struct LimitReached {}; // --seconds have passed
    struct Interrupted {    // SIGINT, SIGTERM or SIGHUP
        int signal;
    };

    void setUp();
    void chooseDataDir();
    void openTrace();
    OutputGuard outputGuard() const;
    void checkTrace();
    void quietenConsole();
    void applySettings();
    void openPrefs();
    void loadStartScene();
    int play();
    void frame();
    int fail(const std::string& message, int status);

    Options options_;
    std::filesystem::path gameData_;
    std::ostream& out_;
    std::ostream& err_;
    // Both outlive the world, whose store writes while it goes.
    std::optional<ScratchDirectory> scratch_;
    std::unique_ptr<engine::DataDirectoryLock> lock_;
    std::filesystem::path dataDir_;
    std::ofstream traceFile_; // outlives the world, which may still log while it goes
    std::ostream* traceOut_ = nullptr;
    std::optional<Scenario> scenario_;
    engine::World world_;
    engine::Trace& trace_;
    std::optional<TraceWiring> wiring_;
    FrameDriver* driver_;
    double limit_ = 0;
    std::string loadFailure_;
    int quietConsole_ = 0; // the log sink that keeps info lines off the console
};

} // namespace runner
