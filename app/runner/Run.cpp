/*
 * Carries one run from its options to an exit status. execute() calls setUp(), then play(), turns
 * a std::exception from either into a message and a status, and flushes the store and the trace
 * even after a failure. frame() is the single step that both the scenario player and the plain
 * loop use; it ends a run by throwing Ended, LimitReached or Interrupted, which unwind through the
 * player into play(). The declaration order of the members matters too, since it sets the order of
 * construction and destruction.
 */
#include "app/runner/Run.h"

#include "app/runner/OutputGuard.h"
#include "app/runner/Paths.h"
#include "app/runner/RunError.h"
#include "app/runner/ScenarioPlayer.h"
#include "app/runner/Signals.h"
#include "engine/core/Log.h"
#include "engine/prefs/DataDirectoryLock.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/WorldSettings.h"
#include "engine/trace/Trace.h"
#include "sdk/core/AnalyticsSink.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace runner {

using namespace engine;

// world_ is declared before trace_ and must stay so: the reference is taken from the world while
// the members are being built.
Run::Run(Options options, std::filesystem::path gameData, std::ostream& out, std::ostream& err,
         FrameDriver* driver)
    : options_(std::move(options)), gameData_(std::move(gameData)), out_(out), err_(err),
      trace_(world_.system<Trace>()), driver_(driver) {}

// Defined here, where DataDirectoryLock is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
Run::~Run() = default;

int Run::fail(const std::string& message, int status) {
    trace_.record("error", {{"text", message}});
    err_ << "hunt: " << message << "\n";
    return status;
}

int Run::execute() {
    SignalWatch signals;
    int status;
    try {
        setUp();
        status = play();
    } catch (const RunError& e) {
        status = fail(e.what(), e.status());
    } catch (const SceneError& e) {
        status = fail(e.what(), kExitBadInput);
    } catch (const std::exception& e) {
        status = fail("the game failed in frame " + std::to_string(world_.clock().frame) + ": " +
                          e.what(),
                      kExitFailed);
    }
    // Runs after a failure too, so what was stored before it is still written. hasPrefs() is there
    // for runs that stopped before openPrefs() set a store. A failed flush replaces the earlier
    // status.
    if (world_.hasPrefs() && !world_.prefs().flush())
        status = fail("the preferences store could not be written", kExitFailed);
    wiring_.reset();
    if (quietConsole_) log::removeSink(quietConsole_);
    if (quietConsole_ || options_.trace == "-") log::setStderr(true);
    log::setVerbose(false);
    // A run that failed has said why already; a trace lost at its last lines is news.
    if (traceOut_ && !traceOut_->flush() && status == kExitOk) {
        err_ << "hunt: cannot write the trace to " << *options_.trace << "\n";
        status = kExitFailed;
    }
    return status;
}

// The order is binding: the data directory is known before the output guard needs it, the trace is
// open before the scenario is read so that a bad scenario is recorded there, and the scenario is
// read before its world, seed and scene are used.
void Run::setUp() {
    chooseDataDir();
    if (driver_)
        if (auto picture = driver_->outputFile()) outputGuard().refuse("--screenshot", *picture);
    openTrace();
    if (options_.script) {
        try {
            scenario_ = readScenario(readTextFile(*options_.script), options_.script->string());
        } catch (const SceneError& e) {
            throw RunError(e.what());
        }
    }
    trace_.setRetain(scenario_.has_value()); // only conditions read the kept records
    if (!options_.headless && !driver_) log::info("no window in this build: running headless");
    quietenConsole();
    // The developer's --verbose sees every line, the game's too, whatever the ad layer's switch.
    log::setVerbose(options_.verbose);
    applySettings();
    std::uint64_t seed =
        options_.seed.value_or(scenario_ && scenario_->seed ? *scenario_->seed : 1);
    world_.random().reseed(seed);
    openPrefs();
    // Only a window's player gets links in the desktop's browser; every run traces them.
    if (!driver_ || !driver_->opensLinks()) world_.app().linkOpener = [](const std::string&) {};
    wiring_.emplace(world_, trace_);
    Scenes& scenes = world_.system<Scenes>();
    scenes.setDataRoot(gameData_);
    // Only the first failure is noted; frame() throws it after the step, not from inside this
    // callback.
    scenes.onLoadFailed([this](const SceneError& e) {
        if (loadFailure_.empty()) loadFailure_ = e.what();
    });
    if (driver_) driver_->begin(world_);
    loadStartScene();
}

// --data-dir wins even for a scenario, which then plays on that directory's files instead of a
// scratch one.
void Run::chooseDataDir() {
    if (options_.dataDir) {
        dataDir_ = *options_.dataDir;
    } else if (options_.script) {
        scratch_.emplace();
        dataDir_ = scratch_->path();
    } else {
        dataDir_ = defaultDataDir();
    }
}

OutputGuard Run::outputGuard() const {
    std::vector<std::filesystem::path> inputs;
    for (const auto& file : {options_.script, options_.world})
        if (file) inputs.push_back(*file);
    return OutputGuard(dataDir_, gameData_, std::move(inputs));
}

void Run::openTrace() {
    if (!options_.trace) return;
    if (*options_.trace == "-") {
        log::setStderr(false); // the trace carries the log
        traceOut_ = &out_;
        trace_.setOutput(traceOut_);
        return;
    }
    outputGuard().refuse("--trace", *options_.trace);
    // Opening empties the file at once, so refuse() has to come first.
    traceFile_.open(*options_.trace, std::ios::out | std::ios::trunc);
    if (!traceFile_) throw RunError(*options_.trace + ": cannot write the trace there");
    traceOut_ = &traceFile_;
    trace_.setOutput(traceOut_);
}

// A trace that can no longer be written (a full disk, a closed output) ends the run.
void Run::checkTrace() {
    if (traceOut_ && !*traceOut_)
        throw RunError("cannot write the trace to " + *options_.trace, kExitFailed);
}

// A player at the window needs to hear of what went wrong, not of every step the game takes;
// the trace still records every line.
void Run::quietenConsole() {
    if (!driver_ || options_.verbose || options_.trace == "-") return;
    log::setStderr(false);
    quietConsole_ = log::addSink([](LogLevel level, std::string_view text) {
        if (level != LogLevel::Info)
            std::fprintf(stderr, "[%s] %.*s\n", log::levelName(level), int(text.size()),
                         text.data());
    });
}

// Laid on from general to particular: world.json if present, the scenario's world, --world, then
// the window's own.
void Run::applySettings() {
    auto& settings = world_.system<WorldSettings>();
    std::error_code ec;
    std::filesystem::path defaults = gameData_ / "world.json";
    if (std::filesystem::exists(defaults, ec)) settings.overlayFile(defaults);
    if (scenario_ && scenario_->world)
        settings.overlay(*scenario_->world, options_.script->string() + ": world");
    if (options_.world) settings.overlayFile(*options_.world);
    // A player closes full-screen ads with their close button; scripted runs let them close
    // by themselves.
    if (driver_ && !scenario_)
        settings.overlay(
            {{"admob", {{"wait_for_close", true}}}, {"max", {{"wait_for_close", true}}}}, "window");
}

// The lock and the hold on the store's file come before open(), so this run does not open the
// database without them. A failure at one of the three ends the run with status 2.
void Run::openPrefs() {
    std::string error;
    lock_ = DataDirectoryLock::take(dataDir_, error);
    if (!lock_) throw RunError(error);
    std::filesystem::path file = dataDir_ / "prefs.sqlite";
    if (!lock_->alsoHold(file, error)) throw RunError(error);
    std::shared_ptr<PreferenceStore> store = PreferenceStore::open(file, &error);
    if (!store) throw RunError(file.string() + ": " + error);
    world_.setPrefs(std::move(store));
    // What the analytics and ad stand-ins report is kept beside the store, for the user to query.
    world_.system<sdk::AnalyticsSink>().open(dataDir_ / "analytics.sqlite");
}

// Text that is wholly a number fitting an int is a build index, anything else a name: "3" loads
// index 3, while "3b" leaves end short of the text's end and "99999999999" sets ec, so both are
// taken as names.
void Run::loadStartScene() {
    std::string scene =
        options_.scene.value_or(scenario_ && scenario_->scene ? *scenario_->scene : "0");
    int index = 0;
    auto [end, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    Scenes& scenes = world_.system<Scenes>();
    if (ec == std::errc() && end == scene.data() + scene.size())
        scenes.load(index);
    else
        scenes.load(scene);
}

void Run::frame() {
    if (world_.app().quitRequested()) throw Ended{};
    if (int signal = SignalWatch::caught()) throw Interrupted{signal};
    // Summed frame times can end a hair below the limit; without the margin that would cost one
    // frame more. An infinite limit is never reached.
    if (world_.clock().real >= limit_ - kClockEpsilon) throw LimitReached{};
    world_.step(driver_ ? driver_->beginFrame() : options_.dt);
    // What the frame changed goes to disk now, without this thread waiting for it.
    if (world_.hasPrefs()) world_.prefs().flushInBackground();
    checkTrace();
    if (!loadFailure_.empty()) throw RunError(loadFailure_);
    if (driver_ && !driver_->endFrame()) throw Ended{};
    // Asked again because no further frame need follow, for instance after a scenario's last step;
    // a signal during this one could then go unnoticed.
    if (int signal = SignalWatch::caught()) throw Interrupted{signal};
}

int Run::play() {
    bool hasScenario = scenario_.has_value();
    limit_ = options_.seconds.value_or(
        hasScenario || driver_ ? std::numeric_limits<double>::infinity() : kDefaultSeconds);
    ScenarioPlayer player(
        world_, [this] { frame(); },
        [] {
            if (int signal = SignalWatch::caught()) throw Interrupted{signal};
        });
    // Tells the two meanings of LimitReached apart: a failure while the scenario still plays, the
    // normal end afterwards.
    bool scenarioDone = !hasScenario;
    try {
        if (hasScenario) {
            player.play(scenario_->steps);
            scenarioDone = true;
            // With --seconds the world runs on after the last step until the limit.
            if (!options_.seconds) return player.failed() ? kExitFailed : kExitOk;
        }
        while (true)
            frame();
    } catch (const Ended&) {
    } catch (const Interrupted& stop) {
        // The shell's convention for death by signal: SIGINT, 2, gives 130 and SIGTERM, 15, gives
        // 143.
        return fail(std::string("stopped by ") + signalName(stop.signal) + " after frame " +
                        std::to_string(world_.clock().frame),
                    128 + stop.signal);
    } catch (const LimitReached&) {
        if (!scenarioDone)
            return fail("the run reached --seconds " + std::to_string(limit_) +
                            " before the scenario ended",
                        kExitFailed);
    }
    return player.failed() ? kExitFailed : kExitOk;
}

} // namespace runner
