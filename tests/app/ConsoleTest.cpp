// What a run with a window prints on the console: warnings and errors, unless --verbose.
#include "tests/app/RunnerTest.h"

#include "app/runner/FrameDriver.h"
#include "app/runner/Runner.h"
#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Paces frames as a window would, without one.
class FixedDriver : public runner::FrameDriver {
public:
    void begin(engine::World&) override {}
    // Each frame lasts a fixed 1/60 s whatever the real time, so the 0.05 s wait takes about three
    // frames.
    double beginFrame() override { return 1.0 / 60; }
    // Never asks to stop, so the end of the scenario has to end the run.
    bool endFrame() override { return true; }
};

// Everything written to the process's standard error while it lives.
class StderrCapture {
public:
    explicit StderrCapture(std::filesystem::path file) : file_(std::move(file)) {
        // Text buffered earlier must go to the old destination, so it is flushed before descriptor
        // 2 is redirected. Working on the descriptor also catches output that bypasses the err
        // stream given to runMain.
        std::fflush(stderr);
        saved_ = dup(2);
        int fd = open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 2);
        close(fd);
    }
    ~StderrCapture() { restore(); }
    std::string text() {
        // Restoring first flushes what is still buffered into the file; reading before that could
        // miss the last lines. It also ends the capture.
        restore();
        std::ifstream in(file_);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

private:
    void restore() {
        // -1 marks the descriptor as already put back, so the destructor does nothing after
        // text().
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    std::filesystem::path file_;
    int saved_ = -1;
};

struct ConsoleRun {
    int status = -1;
    std::string err, printed, traced;
};

// Runs `hunt` with `args` and a trace in `dir`, as a window run when a driver is given, and
// keeps what it printed on standard error and what it traced.
ConsoleRun runCapturingConsole(std::vector<std::string> args, const std::filesystem::path& dir,
                               runner::FrameDriver* driver) {
    args.insert(args.end(), {"--trace", (dir / "trace.jsonl").string()});
    ConsoleRun run;
    std::ostringstream out, err;
    StderrCapture console(dir / "console.txt");
    run.status = runner::runMain(args, out, err, driver);
    run.printed = console.text();
    run.err = err.str();
    std::ifstream trace(dir / "trace.jsonl");
    std::stringstream recorded;
    recorded << trace.rdbuf();
    run.traced = recorded.str();
    return run;
}

TEST_F(RunnerTest, AWindowRunPrintsWarningsAndErrorsOnlyUnlessVerbose) {
    const std::string scenario = script(R"({"steps": [
        {"call": {"component": "Gadget", "method": "Say", "arg": "just saying"}},
        {"call": {"component": "Gadget", "method": "Open", "arg": "file:///etc/passwd"}},
        {"wait": 0.05}]})");
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "verbose" : "quiet");
        std::vector<std::string> args = {"--game-data", fixtures().string(),
                                         "--data-dir",  (dir_ / "data").string(),
                                         "--script",    scenario};
        if (verbose) args.push_back("--verbose");
        FixedDriver driver;
        ConsoleRun run = runCapturingConsole(args, dir_, &driver);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.printed.find("[warning]"), std::string::npos) << run.printed;
        EXPECT_EQ(run.printed.find("just saying") != std::string::npos, verbose) << run.printed;
        EXPECT_NE(run.traced.find("just saying"), std::string::npos) << "the trace has all";
    }
}

// Outside debug mode the ads manager switches the game's log off; the platform's warnings (a
// world setting it does not know) still reach the console and the trace, and --verbose shows
// the game's own lines as well.
TEST_F(RunnerTest, OutsideDebugModeThePlatformsWarningsStillReachTheConsoleAndTheTrace) {
    const std::string scenario = script(R"({"scene": "Splash", "steps": [
        {"wait": 0.1},
        {"press": "Canvas/PolicyPanel/AcceptButton"},
        {"wait": 0.5},
        {"world": {"no_such_setting": 1}},
        {"wait": 0.05}]})");
    const std::string warning = "unknown world setting 'no_such_setting'";
    engine::log::setStderr(true); // as in the `hunt` process
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "window, verbose" : "headless");
        std::vector<std::string> args = {
            "--game-data", (testing_support::TestWorld::sourceDir() / "data").string(),
            "--data-dir",  (dir_ / ("data" + std::to_string(window))).string(),
            "--script",    scenario};
        if (window) args.push_back("--verbose");
        FixedDriver driver;
        ConsoleRun run = runCapturingConsole(args, dir_, window ? &driver : nullptr);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.printed.find(warning), std::string::npos) << run.printed;
        EXPECT_EQ(run.printed.find("[Monetization] GatherConsent") != std::string::npos, window)
            << run.printed;
        EXPECT_NE(run.traced.find(warning), std::string::npos);
    }
    engine::log::setStderr(false);
}

} // namespace
